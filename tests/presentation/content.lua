-- A pandoc filter that prints what a reader found in a document, one a
-- line: the text of every paragraph, heading and list item (blanks
-- collapsed, empty ones left out), and each table as a line "table: R rows,
-- C columns, H header rows" followed by a line per row, "| cell | cell |",
-- a merged cell's text followed by its rows x columns ("North 2x1"), a
-- cell's paragraphs joined by " / ". Raw HTML (a Markdown HTML block) is
-- read as HTML, as a Markdown renderer shows it.
local function text(b)
  local t = pandoc.utils.stringify(b):gsub('\194\160', ' '):gsub('[ \t\n\r\f\v]+', ' ')
  return (t:gsub('^ ', ''):gsub(' $', ''))
end

local walk

local function cellText(cell)
  local parts = {}
  for _, b in ipairs(cell.contents) do
    local t = text(b)
    if t ~= '' then table.insert(parts, t) end
  end
  local t = table.concat(parts, ' / ')
  if cell.row_span > 1 or cell.col_span > 1 then t = t .. ' ' .. cell.row_span .. 'x' .. cell.col_span end
  return t
end

local function tableLines(tbl, out)
  local rows, heads = {}, #tbl.head.rows
  for _, r in ipairs(tbl.head.rows) do table.insert(rows, r) end
  for _, body in ipairs(tbl.bodies) do
    for _, r in ipairs(body.head) do table.insert(rows, r) end
    for _, r in ipairs(body.body) do table.insert(rows, r) end
  end
  for _, r in ipairs(tbl.foot.rows) do table.insert(rows, r) end
  table.insert(out, 'table: ' .. #rows .. ' rows, ' .. #tbl.colspecs .. ' columns, ' .. heads .. ' header rows')
  for _, r in ipairs(rows) do
    local cells = {}
    for _, c in ipairs(r.cells) do table.insert(cells, cellText(c)) end
    table.insert(out, '| ' .. table.concat(cells, ' | ') .. ' |')
  end
end

walk = function(blocks, out)
  for _, b in ipairs(blocks) do
    local t = b.t
    if t == 'Para' or t == 'Plain' or t == 'Header' then
      local s = text(b)
      if s ~= '' then table.insert(out, s) end
    elseif t == 'BulletList' or t == 'OrderedList' then
      for _, item in ipairs(b.content) do walk(item, out) end
    elseif t == 'BlockQuote' or t == 'Div' then
      walk(b.content, out)
    elseif t == 'Table' then
      tableLines(b, out)
    elseif t == 'RawBlock' and b.format == 'html' and b.text:match('^%s*<table') then
      walk(pandoc.read(b.text, 'html').blocks, out)
    end
  end
end

function Pandoc(doc)
  local out = {}
  walk(doc.blocks, out)
  io.write(table.concat(out, '\n') .. (#out > 0 and '\n' or ''))
  return doc
end
