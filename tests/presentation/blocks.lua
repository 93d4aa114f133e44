-- A pandoc filter that gives the text of every paragraph, heading and list
-- item of a document, one a line, blanks collapsed, empty ones left out:
-- what a reader found in a document, to compare formats by. The italic
-- "Notes:" that opens a slide's notes in Markdown is left out.
--
-- With SW_BLOCKS_DEPTH set, each text follows the depth of the lists it is
-- in and a blank ("0 Title", "2 an item in an item").
--
-- As a filter it prints the texts of the document pandoc read. With
-- SW_BLOCKS_LIST naming a file of lines "FORMAT<tab>INPUT<tab>OUTPUT", it
-- reads each INPUT as FORMAT and writes its texts to OUTPUT instead: one
-- pandoc for many documents.
local withDepth = os.getenv('SW_BLOCKS_DEPTH') ~= nil

local function walk(blocks, out, depth)
  for _, b in ipairs(blocks) do
    local t = b.t
    if t == 'Para' or t == 'Plain' or t == 'Header' then
      -- A no-break space counts as a blank: pandoc's RTF reader drops a
      -- paragraph that holds nothing else.
      local text = pandoc.utils.stringify(b):gsub('\194\160', ' '):gsub('[ \t\n\r\f\v]+', ' ')
      text = text:gsub('^ ', ''):gsub(' $', '')
      local label = t == 'Para' and #b.content == 1 and b.content[1].t == 'Emph' and text == 'Notes:'
      if text ~= '' and not label then table.insert(out, withDepth and (depth .. ' ' .. text) or text) end
    elseif t == 'BulletList' or t == 'OrderedList' then
      for _, item in ipairs(b.content) do walk(item, out, depth + 1) end
    elseif t == 'BlockQuote' or t == 'Div' then
      walk(b.content, out, depth)
    elseif t == 'LineBlock' then
      for _, line in ipairs(b.content) do walk({pandoc.Plain(line)}, out, depth) end
    end
  end
end

local function texts(doc)
  local out = {}
  walk(doc.blocks, out, 0)
  return table.concat(out, '\n') .. (#out > 0 and '\n' or '')
end

function Pandoc(doc)
  local list = os.getenv('SW_BLOCKS_LIST')
  if not list then
    io.write(texts(doc))
    return doc
  end
  for line in io.lines(list) do
    local format, input, output = line:match('^([^\t]+)\t([^\t]+)\t([^\t]+)$')
    local f = assert(io.open(input, 'rb'))
    local content = f:read('a')
    f:close()
    local ok, result = pcall(pandoc.read, content, format)
    local o = assert(io.open(output, 'wb'))
    o:write(ok and texts(result) or ('pandoc could not read it: ' .. tostring(result) .. '\n'))
    o:close()
  end
  return doc
end
