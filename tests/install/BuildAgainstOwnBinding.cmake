# Configures, builds and installs the project with a host binding of its own
# (own-binding/binding.cmake), then builds and runs a consumer of that install.
#
#   cmake -DPROJECT_SOURCE=<repo> -DWORK_DIR=<scratch> -DGENERATOR=<gen>
#         -DCXX_COMPILER=<c++> [-DC_COMPILER=<cc>] [-DLAUNCHER=<ccache>]
#         [-DTOOLCHAIN_FILE=<file> -DEMULATOR=<wine> -DEXE_SUFFIX=.exe] -P BuildAgainstOwnBinding.cmake
#
# With TOOLCHAIN_FILE (a cross build) both projects are configured with it and
# the consumer runs through EMULATOR, with the prefix's bin folder on WINEPATH.
foreach(var PROJECT_SOURCE WORK_DIR GENERATOR CXX_COMPILER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BuildAgainstOwnBinding: ${var} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/InstallSteps.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(here ${CMAKE_CURRENT_LIST_DIR}/own-binding)
if(TOOLCHAIN_FILE)
  set(compiler_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
else()
  set(compiler_args -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
endif()
set(args -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Debug ${compiler_args} -DZOR_WARNINGS_AS_ERRORS=ON
    -DZOR_HOST_BINDING=ZORTestHostBinding -DZOR_HOST_BINDING_FILE=${here}/binding.cmake)
if(C_COMPILER AND NOT TOOLCHAIN_FILE)
  list(APPEND args -DCMAKE_C_COMPILER=${C_COMPILER})
endif()
if(LAUNCHER)
  list(APPEND args -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
run(${CMAKE_COMMAND} -S ${PROJECT_SOURCE} -B ${WORK_DIR}/build ${args})
if(DEFINED ENV{ZOR_JOBS} AND NOT "$ENV{ZOR_JOBS}" STREQUAL "")
  set(jobs $ENV{ZOR_JOBS})
else()
  set(jobs 4)
endif()
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build --parallel ${jobs})
run(${CMAKE_COMMAND} --install ${WORK_DIR}/build --prefix ${WORK_DIR}/prefix)
foreach(absent include/ZORSimHost bin/plmusertype${EXE_SUFFIX} bin/ZORSimHost.dll)
  if(EXISTS ${WORK_DIR}/prefix/${absent})
    message(FATAL_ERROR "${absent} is installed although the simulated host is not the binding")
  endif()
endforeach()

run(${CMAKE_COMMAND} -S ${here}/consumer -B ${WORK_DIR}/consumer -G ${GENERATOR}
    ${compiler_args} -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
if(EMULATOR)
  zor_put_on_winepath(${WORK_DIR}/prefix/bin)
endif()
run(${EMULATOR} ${WORK_DIR}/consumer/consumer${EXE_SUFFIX})
if(NOT run_output MATCHES "consumer: ok")
  message(FATAL_ERROR "the consumer did not report success:\n${run_output}")
endif()
message(STATUS "built, installed and consumed against the binding ZORTestHostBinding")
