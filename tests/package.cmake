# The package as a host writer gets it: `cmake --install` lays out what
# `./run dist` zips, into a folder of this test's own.
#
#   WHAT=table    the README's package table names every file of it, each
#                 once, and nothing it lacks (a row's `folder/` covers the
#                 files under it);
#   WHAT=example  the example host builds from the package alone (its header
#                 and import library, as C11 with every warning an error),
#                 and run beside the package's DLL with planned input, its
#                 button reports the click and its window drops where the
#                 plan dragged it.
set(pkg ${BUILD}/package-test-${WHAT})
file(REMOVE_RECURSE ${pkg})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${pkg}/tesmor
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

if(WHAT STREQUAL "table")
  file(GLOB_RECURSE files RELATIVE ${pkg}/tesmor LIST_DIRECTORIES false ${pkg}/tesmor/*)
  # ./run dist adds the sums of all the others beside them.
  list(APPEND files SHA256SUMS)

  # The rows between the table's head and the first line that is no row.
  file(STRINGS ${README} lines)
  set(entries "")
  set(in_table FALSE)
  foreach(l IN LISTS lines)
    if(l STREQUAL "| path | what it is |")
      set(in_table TRUE)
    elseif(in_table AND NOT l MATCHES "^\\|")
      break()
    elseif(in_table AND l MATCHES "^\\| (`[^|]+`) \\|")
      string(REGEX MATCHALL "`[^`]+`" names "${CMAKE_MATCH_1}")
      foreach(n IN LISTS names)
        string(REPLACE "`" "" n "${n}")
        list(APPEND entries "${n}")
      endforeach()
    endif()
  endforeach()
  if(NOT entries)
    message(FATAL_ERROR "README.md: no package table (a head \"| path | what it is |\") found")
  endif()

  set(problems "")
  foreach(e IN LISTS entries)
    set(${e}_files 0)
  endforeach()
  foreach(f IN LISTS files)
    set(rows "")
    foreach(e IN LISTS entries)
      string(LENGTH "${e}" n)
      string(SUBSTRING "${f}" 0 ${n} head)
      if(f STREQUAL e OR (e MATCHES "/$" AND head STREQUAL e))
        list(APPEND rows "${e}")
        math(EXPR ${e}_files "${${e}_files} + 1")
      endif()
    endforeach()
    list(LENGTH rows count)
    if(NOT count EQUAL 1)
      string(APPEND problems "\n  ${f} is in the package and in ${count} entries of the table: ${rows}")
    endif()
  endforeach()
  foreach(e IN LISTS entries)
    if(${e}_files EQUAL 0)
      string(APPEND problems "\n  ${e} is in the table and not in the package")
    endif()
  endforeach()
  if(problems)
    message(FATAL_ERROR "README.md's package table and the package differ:${problems}")
  endif()
  list(LENGTH files count)
  message(STATUS "the README's table names all ${count} files of the package")

elseif(WHAT STREQUAL "example")
  set(exe ${pkg}/host.exe)
  execute_process(COMMAND ${CC} -std=c11 -Wall -Wextra -pedantic -Werror -I${pkg}/tesmor/include
                          ${pkg}/tesmor/doc/examples/host.c -L${pkg}/tesmor/lib -ltesmor -lgdi32 -luser32 -o ${exe}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the example host does not build from the package:\n${out}")
  endif()
  file(COPY ${pkg}/tesmor/bin/tesmor.dll DESTINATION ${pkg})
  execute_process(COMMAND ${EMULATOR} ${exe} --plan WORKING_DIRECTORY ${pkg}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "host.exe --plan:\n${out}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "host.exe --plan exited with ${rc}")
  endif()
  foreach(said "frame 2: OK reported its click" "host: window 1 stands at (63, 51)")
    string(FIND "${out}" "${said}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "host.exe --plan did not print \"${said}\"")
    endif()
  endforeach()
  file(REMOVE_RECURSE ${pkg})

else()
  message(FATAL_ERROR "WHAT is table or example")
endif()
