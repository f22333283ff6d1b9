# Reads the DLL's export and import tables with objdump and compares them with
# tesmor.def: exactly the decorated names listed there, each once, and imports
# from Windows system DLLs only (the runtime is linked in).
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()

file(STRINGS ${DEF} def_lines REGEX "^[ \t]+_[A-Za-z0-9_]+@16[ \t]*=")
set(expected "")
foreach(line IN LISTS def_lines)
  string(REGEX MATCH "_[A-Za-z0-9_]+@16" name "${line}")
  list(APPEND expected ${name})
endforeach()
list(SORT expected)

# The name pointer table: lines "[   n] +base[   m] 0000 name" until a blank line.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(.*)" tail "${dump}")
string(REGEX REPLACE "\n\n.*" "" tail "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "[^ \n]+\n" names "${tail}\n")
set(actual "")
foreach(n IN LISTS names)
  string(STRIP "${n}" n)
  list(APPEND actual ${n})
endforeach()
list(SORT actual)

if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "export table differs from tesmor.def\n  exported: ${actual}\n  expected: ${expected}")
endif()
list(LENGTH actual count)

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(i IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${i}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll MATCHES "^(kernel32|user32|gdi32|msvcrt|ntdll|advapi32)\\.dll$")
    message(FATAL_ERROR "tesmor.dll imports from ${dll}, which is not a system DLL")
  endif()
endforeach()
message(STATUS "tesmor.dll exports ${count} names, imports only system DLLs")
