# The table of options in the user manual, made from the program's option
# list as the manual page slidewright(1) states it (src/app/ManPage.cpp writes
# that page from src/project/OptionKeys.cpp at build time).
#
#   cmake -DMAN_PAGE=slidewright.1 -DMANUAL=docs/manual.md -DOUTPUT=out.md -P ManualOptions.cmake
#       writes the manual with the table between its two marker lines made anew;
#   cmake -DMAN_PAGE=slidewright.1 -DMANUAL=docs/manual.md -DCHECK=1 -P ManualOptions.cmake
#       fails when the table in the manual is not the one made from the list.
#
# Texts are handled as plain strings, never as CMake lists: option meanings
# hold ";".
cmake_minimum_required(VERSION 3.25)

set(begin_marker "<!-- options: made by the build from the program's option list -->")
set(end_marker "<!-- options: end -->")

foreach(var MAN_PAGE MANUAL)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "ManualOptions.cmake: ${var} is not set")
    endif()
endforeach()

# Roff text as it reads: \e is a backslash, \- a hyphen, \& at the start nothing.
function(sw_unroff text out)
    string(REPLACE "\\e" "<sw-backslash>" text "${text}")
    string(REPLACE "\\-" "-" text "${text}")
    string(REGEX REPLACE "^\\\\&" "" text "${text}")
    string(REPLACE "<sw-backslash>" "\\" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Text as one markdown table cell shows it: every character that markdown
# (pandoc's dialect) could take for markup is escaped.
function(sw_cell text out)
    string(REPLACE "\\" "\\\\" text "${text}")
    foreach(c "`" "*" "_" "<" ">" "|" "$" "~" "^" "@" "#")
        string(REPLACE "${c}" "\\${c}" text "${text}")
    endforeach()
    string(REPLACE "[" "\\[" text "${text}")
    string(REPLACE "]" "\\]" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ "${MAN_PAGE}" page)
string(FIND "${page}" "\n.SH OPTIONS\n" at)
if(at LESS 0)
    message(FATAL_ERROR "${MAN_PAGE} has no OPTIONS section")
endif()
string(SUBSTRING "${page}" ${at} -1 rest)
string(SUBSTRING "${rest}" 1 -1 rest)
string(FIND "${rest}" "\n.SH " next)
if(next GREATER_EQUAL 0)
    string(SUBSTRING "${rest}" 0 ${next} rest)
endif()
string(APPEND rest "\n")

# Each option: ".TP", ".B Name", then its meaning ending with "(default: X)".
set(table "| Option | Default | Meaning |\n|:---------------|:------------|:----------------------------------------|\n")
set(count 0)
while(TRUE)
    string(REGEX MATCH "\n\\.TP\n\\.B ([^\n]*)\n([^\n]*)\n" entry "${rest}")
    if(entry STREQUAL "")
        break()
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_2}")
    string(FIND "${rest}" "${entry}" from)
    string(LENGTH "${entry}" length)
    math(EXPR from "${from} + ${length} - 1")  # the entry's last line break starts the next one
    string(SUBSTRING "${rest}" ${from} -1 rest)

    sw_unroff("${name}" name)
    sw_unroff("${text}" text)
    if(NOT text MATCHES "^(.*) \\(default: ([^()]*)\\)$")
        message(FATAL_ERROR "${MAN_PAGE}: the option ${name} states no default: ${text}")
    endif()
    set(meaning "${CMAKE_MATCH_1}")
    set(default "${CMAKE_MATCH_2}")
    sw_cell("${meaning}" meaning)
    if(default STREQUAL "none")
        set(default "")
    else()
        sw_cell("${default}" default)
    endif()
    string(APPEND table "| `${name}` | ${default} | ${meaning} |\n")
    math(EXPR count "${count} + 1")
endwhile()
if(count EQUAL 0)
    message(FATAL_ERROR "${MAN_PAGE}: no option in the OPTIONS section")
endif()

file(READ "${MANUAL}" manual)
string(FIND "${manual}" "${begin_marker}\n" b)
string(FIND "${manual}" "${end_marker}" e)
if(b LESS 0 OR e LESS b)
    message(FATAL_ERROR "${MANUAL} lacks the marker lines\n${begin_marker}\n${end_marker}\naround its table of options")
endif()
string(LENGTH "${begin_marker}\n" b_length)
math(EXPR table_at "${b} + ${b_length}")
math(EXPR old_length "${e} - ${table_at}")
string(SUBSTRING "${manual}" 0 ${table_at} head)
string(SUBSTRING "${manual}" ${table_at} ${old_length} old_table)
string(SUBSTRING "${manual}" ${e} -1 tail)

if(CHECK)
    if(NOT old_table STREQUAL table)
        message(FATAL_ERROR "The table of options in ${MANUAL} is not the program's option list; "
            "between its marker lines it should read:\n${table}")
    endif()
    message(STATUS "The table of options in ${MANUAL} names the ${count} options of the program")
else()
    if(NOT DEFINED OUTPUT)
        message(FATAL_ERROR "ManualOptions.cmake: OUTPUT is not set")
    endif()
    file(WRITE "${OUTPUT}" "${head}${table}${tail}")
endif()
