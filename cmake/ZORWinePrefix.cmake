# cmake -DWINEPREFIX=<dir> -DWINEBOOT=<wineboot>
#       [-DWINESERVER=<wineserver> -DPERSIST=<seconds>] [-DWINE=<wine>]
#       -P ZORWinePrefix.cmake
#
# Prepares Wine for the Windows tests; used as the CTest fixture of those tests
# and by scripts/test.
#  1. Creates the prefix once, quietly (no Mono/Gecko installers, no debug
#     output); nothing to do when it already exists.
#  2. With WINESERVER and PERSIST: starts a wineserver that stays up PERSIST
#     seconds after its last client (nothing happens when one already runs),
#     so that each Wine start costs milliseconds rather than most of a second.
#  3. With WINE: starts Wine's background processes (services, winedevice)
#     once with their output on /dev/null. Otherwise the first test program
#     would start them with its own stdout/stderr, and ctest, waiting for
#     those pipes to close, would hang until the wineserver ends.
if(NOT WINEPREFIX OR NOT WINEBOOT)
  message(FATAL_ERROR "usage: cmake -DWINEPREFIX=<dir> -DWINEBOOT=<wineboot> "
                      "[-DWINESERVER=<wineserver> -DPERSIST=<s>] [-DWINE=<wine>] -P ZORWinePrefix.cmake")
endif()

set(ENV{WINEPREFIX} "${WINEPREFIX}")
set(ENV{WINEDEBUG} "-all")
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
set(ENV{WINEARCH} "win32")
set(ENV{DISPLAY} "")

if(NOT WINESERVER)
  get_filename_component(_dir "${WINEBOOT}" DIRECTORY)
  find_program(WINESERVER NAMES wineserver HINTS "${_dir}" /usr/lib/wine)
endif()

if(NOT EXISTS "${WINEPREFIX}/system.reg" OR NOT EXISTS "${WINEPREFIX}/drive_c/windows/system32")
  file(MAKE_DIRECTORY "${WINEPREFIX}")
  set(_log "${WINEPREFIX}/wineboot.log")
  execute_process(COMMAND "${WINEBOOT}" -i
                  RESULT_VARIABLE rc
                  OUTPUT_FILE "${_log}" ERROR_FILE "${_log}" INPUT_FILE /dev/null
                  TIMEOUT 280)
  # The registry files are written when wineboot's short-lived server exits:
  # wait for that (it also lets the persistent server below start).
  if(WINESERVER)
    execute_process(COMMAND "${WINESERVER}" -w TIMEOUT 120)
  endif()
  if(NOT rc EQUAL 0 OR NOT EXISTS "${WINEPREFIX}/system.reg")
    file(READ "${_log}" out)
    message(FATAL_ERROR "wineboot -i failed (${rc}):\n${out}")
  endif()
  message(STATUS "Wine prefix created: ${WINEPREFIX}")
endif()

if(WINESERVER AND PERSIST)
  # Exits with status 2 when a server already runs for this prefix: fine.
  execute_process(COMMAND "${WINESERVER}" "-p${PERSIST}"
                  OUTPUT_FILE /dev/null ERROR_FILE /dev/null INPUT_FILE /dev/null)
endif()

if(WINE)
  execute_process(COMMAND "${WINE}" cmd.exe /c exit 0
                  RESULT_VARIABLE rc
                  OUTPUT_FILE /dev/null ERROR_FILE /dev/null INPUT_FILE /dev/null
                  TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "wine does not start programs in ${WINEPREFIX} (status ${rc})")
  endif()
endif()
