# Compares the functions that a built library exports with the expected list.
# Usage: cmake -DLIBRARY=path -DEXPECTED=list.txt -DKIND=elf|pe
#              -DDUMP=nm-or-objdump -DDEMANGLE=c++filt -P CheckExportedSymbols.cmake
foreach(var LIBRARY EXPECTED KIND DUMP DEMANGLE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckExportedSymbols: ${var} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/ReadSymbolTable.cmake)
zor_read_symbols(actual "${LIBRARY}" "${KIND}" exports "${DUMP}" "${DEMANGLE}")
list(REMOVE_DUPLICATES actual)
list(SORT actual)

file(STRINGS ${EXPECTED} expected_lines)
set(expected "")
foreach(line IN LISTS expected_lines)
  if(NOT line MATCHES "^#" AND NOT line STREQUAL "")
    list(APPEND expected "${line}")
  endif()
endforeach()
list(SORT expected)

set(unexpected ${actual})
list(REMOVE_ITEM unexpected ${expected})
set(missing ${expected})
list(REMOVE_ITEM missing ${actual})
if(unexpected OR missing)
  string(REPLACE ";" "\n  " unexpected_text "${unexpected}")
  string(REPLACE ";" "\n  " missing_text "${missing}")
  message(FATAL_ERROR "exported symbols differ from ${EXPECTED}\n"
    "exported but not listed:\n  ${unexpected_text}\nlisted but not exported:\n  ${missing_text}")
endif()
list(LENGTH actual count)
message(STATUS "${count} exported symbols match the list")
