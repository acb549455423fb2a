# Steps shared by the install tests' scripts (InstallAndConsume.cmake,
# BuildAgainstOwnBinding.cmake), included by them.

# run(<command>...): fails the test, with the command's output, unless it
# succeeds; sets run_output to what it printed on stdout.
function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " line "${ARGV}")
    message(FATAL_ERROR "failed (${rc}): ${line}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# zor_put_on_winepath(<folder>): puts an installed bin folder first on WINEPATH,
# where Windows programs run under the emulator find their DLLs.
function(zor_put_on_winepath folder)
  string(REPLACE "/" "\\" native "Z:${folder}")
  if(DEFINED ENV{WINEPATH} AND NOT "$ENV{WINEPATH}" STREQUAL "")
    set(ENV{WINEPATH} "${native};$ENV{WINEPATH}")
  else()
    set(ENV{WINEPATH} "${native}")
  endif()
endfunction()
