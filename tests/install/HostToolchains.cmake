# Windows hosts built by other compilers than the library's, over the moved
# prefix: the skeleton's module and toolchains/probe.cpp, both built by the
# compiler under test with the pkg-config flags, linked against the DLLs that
# the posix-threads MinGW g++ built, and run under the emulator with that g++'s
# runtime DLLs on WINEPATH (as the test's environment has them).
#
#   include(HostToolchains.cmake)
#   zor_check_host_toolchains(<prefix> <work folder>)
#
# Reads CXX_COMPILER (the library's compiler, the posix-threads g++),
# CLANG_CXX, WIN32_CXX, OBJDUMP, PKG_CONFIG and EMULATOR; sets PKG_CONFIG_LIBDIR
# to the prefix's. Each case states what the host developer's guide
# says of that build: "ok" cases must pass the probe; "fails" cases must fail
# it the way the guide describes, so that the guide is kept true both ways.

set(zor_host_toolchains_probe_dir ${CMAKE_CURRENT_LIST_DIR}/toolchains)

# zor_toolchain_case(<name> <ok|fails> <what stderr says on failure> COMPILE <cxx> <flags...>
#                    [MODULE_BEFORE|MODULE_AFTER|PROGRAM_BEFORE|PROGRAM_AFTER <files...>])
# A case that fails must pass every check of the probe but the program's own
# exception, and fail there.
function(zor_toolchain_case name expect failure)
  cmake_parse_arguments(PARSE_ARGV 3 ARG "" "" "COMPILE;MODULE_BEFORE;MODULE_AFTER;PROGRAM_BEFORE;PROGRAM_AFTER")
  set(here ${work}/${name})
  file(REMOVE_RECURSE ${here})
  file(MAKE_DIRECTORY ${here})
  run(${ARG_COMPILE} -std=c++17 -shared -DZOR_HOST_SERVICES_EXPORTS -DMY_HOST_SERVICES_EXPORTS ${pc_cflags}
      ${ARG_MODULE_BEFORE} ${skeleton}/MyHostServices.cpp ${ARG_MODULE_AFTER} -o ${here}/ZORHostServices.dll
      -Wl,--out-implib,${here}/libMyHostServices.dll.a ${pc_libs})
  run(${ARG_COMPILE} -std=c++17 -I${skeleton} ${pc_cflags}
      ${ARG_PROGRAM_BEFORE} ${probe_dir}/probe.cpp ${ARG_PROGRAM_AFTER} -o ${here}/probe.exe
      ${here}/libMyHostServices.dll.a ${pc_libs})
  execute_process(COMMAND ${EMULATOR} ${here}/probe.exe ${attribute_name} ${attribute_value}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(passed FALSE)
  if(rc EQUAL 0 AND out MATCHES "probe: ok")
    set(passed TRUE)
  endif()
  if(expect STREQUAL "ok" AND NOT passed)
    message(FATAL_ERROR "host toolchain ${name}: the probe failed (${rc}), the guide says it works:\n${out}\n${err}")
  elseif(expect STREQUAL "fails")
    if(passed)
      message(FATAL_ERROR "host toolchain ${name}: the probe passed, the guide says it fails: update the guide")
    endif()
    set(said TRUE)
    if(NOT failure STREQUAL "" AND NOT err MATCHES "${failure}")
      set(said FALSE)
    endif()
    if(NOT out MATCHES "probe: everything else holds" OR NOT said)
      message(FATAL_ERROR "host toolchain ${name}: the probe failed otherwise than the guide says (${rc}, "
                          "expected \"${failure}\"):\n${out}\n${err}")
    endif()
  endif()
  message(STATUS "host toolchain ${name}: ${expect}, as the guide says")
  set(case_dir ${here} PARENT_SCOPE)
endfunction()

# zor_dll_imports(<file> <dll name> <out var>): the names <file> imports from <dll name>.
function(zor_dll_imports file dll out_var)
  run(${OBJDUMP} -p ${file})
  string(REPLACE "\n" ";" lines "${run_output}")
  set(in FALSE)
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "DLL Name: (.*)$")
      string(STRIP "${CMAKE_MATCH_1}" current)
      string(TOLOWER "${current}" current)
      string(TOLOWER "${dll}" wanted)
      set(in FALSE)
      if(current STREQUAL wanted)
        set(in TRUE)
      endif()
    elseif(in AND line MATCHES "^[ \t]+[0-9a-f]+[ \t]+[0-9]+[ \t]+([^ \t]+)$")
      list(APPEND names "${CMAKE_MATCH_1}")
    elseif(in AND line STREQUAL "")
      set(in FALSE)
    endif()
  endforeach()
  set(${out_var} "${names}" PARENT_SCOPE)
endfunction()

# zor_dll_exports(<file> <out var>): the names <file> exports.
function(zor_dll_exports file out_var)
  run(${OBJDUMP} -p ${file})
  # The names are those of the name pointer table; the address table before it
  # has entries of the same look.
  string(FIND "${run_output}" "[Ordinal/Name Pointer] Table" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "host toolchains: ${file} has no export name table")
  endif()
  string(SUBSTRING "${run_output}" ${at} -1 table)
  string(FIND "${table}" "\n\n" end)
  if(NOT end EQUAL -1)
    string(SUBSTRING "${table}" 0 ${end} table)
  endif()
  string(REGEX MATCHALL "\n[ \t]*\\[[ 0-9]+\\] [^\n]+" entries "${table}")
  set(names "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^\n[ \t]*\\[[ 0-9]+\\] " "" entry "${entry}")
    list(APPEND names "${entry}")
  endforeach()
  set(${out_var} "${names}" PARENT_SCOPE)
endfunction()

function(zor_check_host_toolchains prefix work)
  foreach(var CXX_COMPILER CLANG_CXX WIN32_CXX OBJDUMP PKG_CONFIG EMULATOR)
    if(NOT ${var})
      message(FATAL_ERROR "host toolchains: ${var} is not set or not found (scripts/install-deps windows "
                          "installs clang and g++-mingw-w64-i686-win32)")
    endif()
  endforeach()
  set(skeleton ${prefix}/share/doc/ZORPLMUserTypeServices/host-services-skeleton)
  set(probe_dir ${zor_host_toolchains_probe_dir})
  set(ENV{PKG_CONFIG_LIBDIR} "${prefix}/lib/pkgconfig")
  run(${PKG_CONFIG} --cflags ZORPLMUserTypeServices)
  separate_arguments(pc_cflags UNIX_COMMAND "${run_output}")
  run(${PKG_CONFIG} --libs ZORPLMUserTypeServices)
  separate_arguments(pc_libs UNIX_COMMAND "${run_output}")

  # A root whose user type catalogue declares one attribute of Part, name and
  # value both longer than a string's inline buffer.
  set(attribute_name an_attribute_name_long_enough_for_the_heap)
  set(attribute_value a_value_long_enough_to_be_kept_on_the_heap_too)
  file(WRITE ${work}/root/resources/plmusertype/PLMUserType.rsc
       "Part__Std.${attribute_name}.${attribute_value}.T.X = \"Part\";\n")
  string(REPLACE "/" "\\" root "Z:${work}/root")
  # Only for the probes: the steps after this one see the environment as it was.
  set(saved_install_path "$ENV{ZORInstallPath}")
  set(saved_override "$ENV{ADL_ODT_IN}")
  set(ENV{ZORInstallPath} "${root}")
  set(ENV{ADL_ODT_IN} "")

  # The library's own compiler first: the probe itself must hold there.
  zor_toolchain_case(posix-g++ ok "" COMPILE ${CXX_COMPILER})
  # Even so, not with libstdc++ and libgcc linked into the host (see the last
  # case below for why).
  zor_toolchain_case(posix-g++-static-libgcc fails "" COMPILE ${CXX_COMPILER} -static-libstdc++ -static-libgcc)

  # clang++ for the MinGW target, over the posix g++'s libstdc++ headers and
  # libraries (clang does not find Debian's versioned GCC folder by itself).
  run(${CXX_COMPILER} -print-libgcc-file-name)
  string(STRIP "${run_output}" libgcc)
  get_filename_component(gcc_dir "${libgcc}" DIRECTORY)
  get_filename_component(sysroot "${gcc_dir}/../../../../i686-w64-mingw32" ABSOLUTE)
  set(clang ${CLANG_CXX} --target=i686-w64-mingw32 --sysroot=${sysroot} -nostdinc++
      -isystem ${gcc_dir}/include/c++ -isystem ${gcc_dir}/include/c++/i686-w64-mingw32
      -isystem ${gcc_dir}/include/c++/backward -L${gcc_dir})
  # With GCC's start files, which register the program's unwind tables with
  # libgcc_s_dw2-1.dll.
  zor_toolchain_case(clang ok "" COMPILE ${clang} -nostartfiles
    MODULE_BEFORE ${sysroot}/lib/dllcrt2.o ${gcc_dir}/crtbegin.o MODULE_AFTER ${gcc_dir}/crtend.o
    PROGRAM_BEFORE ${sysroot}/lib/crt2.o ${gcc_dir}/crtbegin.o PROGRAM_AFTER ${gcc_dir}/crtend.o)
  # With the driver's own start files (MinGW-w64's crtbegin.o), which register
  # nothing: the program's own exceptions end in std::terminate.
  zor_toolchain_case(clang-own-start-files fails "terminate called after throwing" COMPILE ${clang})

  # The win32-threads g++, running on the posix g++'s runtime DLLs (the process
  # loads one libstdc++-6.dll and one libgcc_s_dw2-1.dll, the library's): every
  # name its program and module import from them must be there.
  zor_toolchain_case(win32-g++ ok "" COMPILE ${WIN32_CXX})
  set(win32_dir ${case_dir})
  run(${CXX_COMPILER} -print-file-name=libstdc++-6.dll)
  string(STRIP "${run_output}" posix_stdcxx)
  run(${CXX_COMPILER} -print-file-name=libgcc_s_dw2-1.dll)
  string(STRIP "${run_output}" posix_libgcc)
  foreach(pair "libstdc++-6.dll|${posix_stdcxx}" "libgcc_s_dw2-1.dll|${posix_libgcc}")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 dll)
    list(GET pair 1 runtime)
    zor_dll_exports(${runtime} exported)
    foreach(file ${win32_dir}/probe.exe ${win32_dir}/ZORHostServices.dll)
      zor_dll_imports(${file} ${dll} imported)
      if(NOT imported)
        message(FATAL_ERROR "host toolchains: ${file} imports nothing from ${dll}: the check below would check nothing")
      endif()
      set(missing ${imported})
      list(REMOVE_ITEM missing ${exported})
      if(missing)
        message(FATAL_ERROR "host toolchains: ${file} imports from ${dll} what the posix g++'s ${runtime} lacks: ${missing}")
      endif()
    endforeach()
  endforeach()
  # The win32-threads g++'s own libstdc++-6.dll is no stand-in for the posix
  # one, as the guide says: its headers have no std::mutex, and the DLL lacks
  # std::thread and std::condition_variable.
  file(WRITE ${work}/mutex.cpp "#include <mutex>\nstd::mutex m;\n")
  execute_process(COMMAND ${WIN32_CXX} -std=c++17 -c ${work}/mutex.cpp -o ${work}/mutex.o
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    message(FATAL_ERROR "host toolchains: ${WIN32_CXX} has std::mutex, the guide says it has not")
  endif()
  run(${CXX_COMPILER} -std=c++17 -c ${work}/mutex.cpp -o ${work}/mutex.o)
  run(${WIN32_CXX} -print-file-name=libstdc++-6.dll)
  string(STRIP "${run_output}" win32_stdcxx)
  zor_dll_exports(${win32_stdcxx} win32_exported)
  zor_dll_exports(${posix_stdcxx} posix_exported)
  foreach(name _ZNSt6thread15_M_start_threadESt10unique_ptrINS_6_StateESt14default_deleteIS1_EEPFvvE
               _ZNSt18condition_variable10notify_allEv)
    list(FIND posix_exported ${name} in_posix)
    list(FIND win32_exported ${name} in_win32)
    if(in_posix EQUAL -1 OR NOT in_win32 EQUAL -1)
      message(FATAL_ERROR "host toolchains: ${name} is not exported by the posix g++'s libstdc++-6.dll alone, "
                          "as the guide says")
    endif()
  endforeach()
  # Its C++ runtime linked in, libgcc still shared: two libstdc++ in the process,
  # objects crossing only as layout and through msvcrt's heap.
  zor_toolchain_case(win32-g++-static-libstdc++ ok "" COMPILE ${WIN32_CXX} -static-libstdc++)
  # libgcc linked in as well: the start files register the program's unwind
  # tables with the loaded libgcc_s_dw2-1.dll, its own unwinder knows none, and
  # its first exception aborts.
  zor_toolchain_case(win32-g++-static-libgcc fails "" COMPILE ${WIN32_CXX} -static-libstdc++ -static-libgcc)

  set(ENV{ZORInstallPath} "${saved_install_path}")
  set(ENV{ADL_ODT_IN} "${saved_override}")
endfunction()
