# Installs the build tree into a scratch prefix, moves the whole prefix to
# another folder, and from there:
# - a host that links the library alone must fail to start, the loader naming
#   the host services module it lacks (bare/);
# - a host that provides its own host services module runs the library as
#   installed (own-services/);
# - the installed tool runs with the simulated host;
# - a consumer of the simulated host builds and runs twice: through
#   find_package (CMake) and through pkg-config;
# - for Windows, hosts built by clang and by the win32-threads g++ run on the
#   DLLs as the guide says (HostToolchains.cmake).
# A request for an unknown package component must fail with a clear message.
#
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -DSOURCE_DIR=<consumer>
#         -DGENERATOR=<gen> -DCXX_COMPILER=<c++> [-DCXX_FLAGS=...] [-DLINKER_FLAGS=...]
#         [-DTOOLCHAIN_FILE=<file> -DEMULATOR=<wine>] [-DPKG_CONFIG=<pkg-config>]
#         [-DTOOL=<plmusertype file name>] [-DEXE_SUFFIX=.exe]
#         [-DMINGW_SHARED_RUNTIME=ON -DCLANG_CXX=<clang++> -DWIN32_CXX=<win32-threads g++> -DOBJDUMP=<objdump>]
#         -P InstallAndConsume.cmake
#
# With TOOLCHAIN_FILE (a cross build) the consumer is configured with it and
# the programs run through EMULATOR, with the moved prefix's bin folder on
# WINEPATH; the pkg-config consumer is skipped there.
foreach(var BUILD_DIR WORK_DIR SOURCE_DIR GENERATOR CXX_COMPILER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "InstallAndConsume: ${var} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/InstallSteps.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/GuideSnippets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/HostToolchains.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(staged ${WORK_DIR}/staged)
set(moved ${WORK_DIR}/moved/elsewhere)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${staged})

# What a host developer finds: the contract beside the library, the simulator apart.
set(contract_include ${staged}/include/ZORPLMUserTypeServices)
set(sim_include ${staged}/include/ZORSimHost)
foreach(header ZORPLMUserTypeServices.h ZORPLMOldNewServices.h ZORHost.h ZORHostExport.h ZORString.h)
  if(NOT EXISTS ${contract_include}/${header})
    message(FATAL_ERROR "${header} is not installed in ${contract_include}")
  endif()
endforeach()
file(GLOB leaked RELATIVE ${contract_include} ${contract_include}/ZORSim*)
if(leaked)
  message(FATAL_ERROR "simulated host headers in the contract's folder: ${leaked}")
endif()
foreach(header ZORSimHost.h ZORSimDefinitions.h ZORSimCall.h ZORSimHostExport.h)
  if(NOT EXISTS ${sim_include}/${header})
    message(FATAL_ERROR "${header} is not installed in ${sim_include}")
  endif()
endforeach()

# The library's folder holds no host services module: the simulated host's
# module sits in a folder of its own.
if(EMULATOR)
  set(module ZORHostServices.dll)
  set(lib_folder bin)
  set(sim_folder bin/zor-sim)
else()
  set(module libZORHostServices.so.1)
  set(lib_folder lib)
  set(sim_folder lib/zor-sim)
endif()
file(GLOB bound RELATIVE ${staged}/${lib_folder} ${staged}/${lib_folder}/*ZORHostServices*)
if(bound)
  message(FATAL_ERROR "a host services module is installed beside the library: ${bound}")
endif()
if(NOT EXISTS ${staged}/${sim_folder}/${module})
  message(FATAL_ERROR "the simulated host is not installed as ${sim_folder}/${module}")
endif()

# The package describes the library without the simulated host: only the
# SimHost component's own files name it.
set(pc_dir ${staged}/lib/pkgconfig)
set(cmake_dir ${staged}/lib/cmake/ZORPLMUserTypeServices)
foreach(f ${pc_dir}/ZORPLMUserTypeServices.pc ${cmake_dir}/ZORPLMUserTypeServicesTargets.cmake)
  file(STRINGS ${f} lines REGEX "zor-sim|SimHost|ZORSimHost|^Libs:.*ZORHostServices")
  if(lines)
    message(FATAL_ERROR "${f} brings the simulated host:\n${lines}")
  endif()
endforeach()
foreach(f ${pc_dir}/ZORSimHost.pc ${cmake_dir}/ZORPLMUserTypeServicesSimHostTargets.cmake)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "the simulated host's own package file ${f} is not installed")
  endif()
endforeach()

# Nothing installed may name the folder it was installed in.
file(GLOB_RECURSE text_files ${staged}/*.pc ${staged}/*.cmake)
foreach(f IN LISTS text_files)
  file(READ ${f} content)
  string(FIND "${content}" "${staged}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${f} names the install prefix ${staged}: the tree cannot be moved")
  endif()
endforeach()

file(MAKE_DIRECTORY ${WORK_DIR}/moved)
file(RENAME ${staged} ${moved})
if(EXISTS ${staged})
  message(FATAL_ERROR "the prefix was not moved")
endif()

set(consumer_args -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${moved} -DCMAKE_BUILD_TYPE=Debug)
if(TOOLCHAIN_FILE)
  list(APPEND consumer_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
else()
  list(APPEND consumer_args -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
       "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
       "-DCMAKE_SHARED_LINKER_FLAGS=${LINKER_FLAGS}")
endif()

if(EMULATOR)
  # Windows finds the DLLs beside the program or on the path: the library's
  # folder, without the simulated host's.
  zor_put_on_winepath(${moved}/bin)
endif()

# A host that provides no host services module does not start, and the loader
# says which module is missing. Wine's loader says it on its error channel.
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/bare -B ${WORK_DIR}/bare ${consumer_args})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/bare)
set(saved_winedebug "$ENV{WINEDEBUG}")
set(ENV{WINEDEBUG} "err+module")
execute_process(COMMAND ${EMULATOR} ${WORK_DIR}/bare/bare${EXE_SUFFIX}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(ENV{WINEDEBUG} "${saved_winedebug}")
if(rc EQUAL 0 OR out MATCHES "bare: answered")
  message(FATAL_ERROR "a host without a host services module ran (${rc}):\n${out}\n${err}")
endif()
string(FIND "${err}" "${module}" named)
if(named EQUAL -1)
  message(FATAL_ERROR "the loader's error does not name ${module} (${rc}):\n${out}\n${err}")
endif()

# A host with a host services module of its own runs the installed library.
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/own-services -B ${WORK_DIR}/own-services ${consumer_args})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/own-services)
run(${EMULATOR} ${WORK_DIR}/own-services/consumer${EXE_SUFFIX})
if(NOT run_output MATCHES "consumer: ok")
  message(FATAL_ERROR "the host with its own host services module did not report success:\n${run_output}")
endif()

# The same host built by hand as a Makefile would, from the pkg-config file
# alone: the module against the contract's flags, the program against the
# library's, the module linked in (Linux) or put beside the program (Windows).
if(PKG_CONFIG)
  set(ENV{PKG_CONFIG_PATH} "${moved}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_LIBDIR} "${moved}/lib/pkgconfig")
  run(${PKG_CONFIG} --cflags --libs ZORPLMUserTypeServices)
  string(STRIP "${run_output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS} ${LINKER_FLAGS}")
  run(${PKG_CONFIG} --variable=libdir ZORPLMUserTypeServices)
  string(STRIP "${run_output}" libdir)
  run(${PKG_CONFIG} --variable=hostservicesmodule ZORPLMUserTypeServices)
  string(STRIP "${run_output}" pc_module)
  if(NOT pc_module STREQUAL module)
    message(FATAL_ERROR "the pkg-config file names the host services module '${pc_module}', not ${module}")
  endif()
  set(here ${WORK_DIR}/own-services-pkg-config)
  file(MAKE_DIRECTORY ${here})
  set(sources ${CMAKE_CURRENT_LIST_DIR}/own-services)
  if(EMULATOR)
    run(${CXX_COMPILER} -std=c++17 -shared -fvisibility=hidden -DZOR_HOST_SERVICES_EXPORTS
        ${sources}/ZORTestHostServices.cpp -o ${here}/${module} ${flags})
    run(${CXX_COMPILER} -std=c++17 ${sources}/main.cpp -o ${here}/consumer.exe ${flags})
  else()
    run(${CXX_COMPILER} -std=c++17 ${cxx_flags} -fPIC -shared -fvisibility=hidden -DZOR_HOST_SERVICES_EXPORTS
        ${sources}/ZORTestHostServices.cpp -o ${here}/${module} -Wl,-soname,${module} ${flags})
    run(${CXX_COMPILER} -std=c++17 ${cxx_flags} ${sources}/main.cpp -o ${here}/consumer ${flags}
        -Wl,--no-as-needed ${here}/${module} -Wl,-rpath,${libdir}:${here})
  endif()
  run(${EMULATOR} ${here}/consumer${EXE_SUFFIX})
  if(NOT run_output MATCHES "consumer: ok")
    message(FATAL_ERROR "the pkg-config host with its own host services module did not report success:\n${run_output}")
  endif()
endif()

# The installed guide works as written: its commands copy the skeleton out of
# the moved tree, build it with CMake and with pkg-config, and run the host.
set(guide_dir ${moved}/share/doc/ZORPLMUserTypeServices)
if(EMULATOR)
  set(ENV{TOOLCHAIN} "${TOOLCHAIN_FILE}")
  zor_run_guide(${guide_dir}/host-guide.md ${guide_dir}/host-services-skeleton ${WORK_DIR}/guide windows ${moved})
else()
  set(ENV{CXX} "${CXX_COMPILER}")
  set(ENV{CXXFLAGS} "${CXX_FLAGS}")
  set(ENV{LDFLAGS} "${LINKER_FLAGS}")
  zor_run_guide(${guide_dir}/host-guide.md ${guide_dir}/host-services-skeleton ${WORK_DIR}/guide linux ${moved})
endif()
# Two builds on Linux; on Windows two more, by clang and by the win32-threads g++.
set(expected_oks 2)
if(EMULATOR)
  set(expected_oks 4)
endif()
string(REGEX MATCHALL "my_host: ok" oks "${guide_output}")
list(LENGTH oks ok_count)
if(ok_count LESS expected_oks)
  message(FATAL_ERROR "the guide's host did not report success for each build:\n${guide_output}")
endif()

# Windows hosts built by other compilers, over the DLLs as installed: what the
# guide's section on host toolchains says works and fails. It is said of the
# runtime DLLs of the posix-threads g++, which a build with the static runtime
# does not use.
if(EMULATOR)
  if(MINGW_SHARED_RUNTIME)
    zor_check_host_toolchains(${moved} ${WORK_DIR}/toolchains)
  else()
    message(STATUS "host toolchains: not checked, the DLLs carry the MinGW runtime linked in")
  endif()
endif()

# From here on programs run with the simulated host: Windows programs find it
# on the path, ELF programs by their run paths.
if(EMULATOR)
  zor_put_on_winepath(${moved}/bin/zor-sim)
endif()

# The installed tool starts from where it now is.
if(TOOL)
  set(tool ${moved}/bin/${TOOL})
  if(NOT EXISTS ${tool})
    message(FATAL_ERROR "the tool is not installed as ${tool}")
  endif()
  run(${EMULATOR} ${tool} --help)
  if(NOT run_output MATCHES "plmusertype")
    message(FATAL_ERROR "the installed tool's help does not name it:\n${run_output}")
  endif()
  # It says which host services module it runs with: the simulated host's, where
  # the moved tree now holds it.
  run(${EMULATOR} ${tool} --version)
  if(NOT run_output MATCHES "host services: ([^\n]*)")
    message(FATAL_ERROR "the installed tool's version does not name the host services module:\n${run_output}")
  endif()
  set(reported "${CMAKE_MATCH_1}")
  string(REPLACE "\\" "/" reported "${reported}")
  string(REGEX REPLACE "^[A-Za-z]:" "" reported "${reported}")
  get_filename_component(reported_dir "${reported}" DIRECTORY)
  get_filename_component(reported_dir "${reported_dir}" REALPATH)
  get_filename_component(expected_dir "${moved}/${sim_folder}" REALPATH)
  get_filename_component(reported_name "${reported}" NAME)
  if(NOT reported_name STREQUAL module OR NOT reported_dir STREQUAL expected_dir)
    message(FATAL_ERROR "the installed tool runs with ${reported}, not ${moved}/${sim_folder}/${module}")
  endif()
endif()

# A CMake consumer of the simulated host.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/cmake-consumer ${consumer_args})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-consumer)
run(${EMULATOR} ${WORK_DIR}/cmake-consumer/consumer${EXE_SUFFIX})
if(NOT run_output MATCHES "consumer: ok")
  message(FATAL_ERROR "the CMake consumer did not report success:\n${run_output}")
endif()

# An unknown component fails the configure step and says what there is.
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/cmake-consumer-unknown ${consumer_args}
          "-DZOR_CONSUMER_COMPONENTS=Host;Simulator"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "find_package with an unknown component succeeded")
endif()
if(NOT err MATCHES "unknown component \"Simulator\"" OR NOT err MATCHES "Foundation, Host, SimHost")
  message(FATAL_ERROR "an unknown component does not give a clear message:\n${err}")
endif()

# A pkg-config consumer of the simulated host, compiled by hand as a Makefile would.
if(PKG_CONFIG AND NOT TOOLCHAIN_FILE)
  run(${PKG_CONFIG} --cflags --libs ZORSimHost ZORPLMUserTypeServices)
  string(STRIP "${run_output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run(${PKG_CONFIG} --variable=libdir ZORSimHost)
  string(STRIP "${run_output}" sim_libdir)
  file(MAKE_DIRECTORY ${WORK_DIR}/pkg-config-consumer)
  set(program ${WORK_DIR}/pkg-config-consumer/consumer)
  run(${CXX_COMPILER} -std=c++17 ${cxx_flags} ${SOURCE_DIR}/main.cpp -o ${program} ${flags} -Wl,-rpath,${libdir}:${sim_libdir})
  run(${program})
  if(NOT run_output MATCHES "consumer: ok")
    message(FATAL_ERROR "the pkg-config consumer did not report success:\n${run_output}")
  endif()
endif()

message(STATUS "installed, moved, then found, linked and run from ${moved}")
