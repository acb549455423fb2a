# Fails when a built module exports (or imports) a function whose demangled
# name matches a pattern: keeps one module's interface from leaking into
# another's.
# Usage: cmake -DLIBRARY=path -DKIND=elf|pe -DDIRECTION=exports|imports
#              -DDUMP=nm-or-objdump -DDEMANGLE=c++filt -DPATTERN=regex
#              -DWHY=text -P CheckNoSymbols.cmake
foreach(var LIBRARY KIND DIRECTION DUMP DEMANGLE PATTERN WHY)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckNoSymbols: ${var} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/ReadSymbolTable.cmake)
zor_read_symbols(symbols "${LIBRARY}" "${KIND}" "${DIRECTION}" "${DUMP}" "${DEMANGLE}")

set(found "")
foreach(readable IN LISTS symbols)
  if(readable MATCHES "${PATTERN}")
    list(APPEND found "${readable}")
  endif()
endforeach()
list(LENGTH symbols count)
if(count EQUAL 0)
  message(FATAL_ERROR "no ${DIRECTION} read from ${LIBRARY}: the dump's format is not understood")
endif()
if(found)
  list(REMOVE_DUPLICATES found)
  string(REPLACE ";" "\n  " text "${found}")
  message(FATAL_ERROR "${LIBRARY}: ${WHY}:\n  ${text}")
endif()
message(STATUS "${count} ${DIRECTION} of ${LIBRARY}, none matching ${PATTERN}")
