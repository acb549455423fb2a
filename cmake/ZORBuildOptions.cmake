# Build options and per-target defaults shared by every target of the project.
#
# Include this right after project():
#
#   include(cmake/ZORBuildOptions.cmake)
#   ...
#   add_library(Foo SHARED ...)
#   zor_target_defaults(Foo)
#
# Options (cache variables, set them with -D on the cmake command line):
#   ZOR_WARNINGS_AS_ERRORS  OFF   turn compiler warnings into errors (CI turns it ON)
#   ZOR_SANITIZE            ""    "" | "address;undefined" | "thread" (also "address",
#                                 "undefined"); applied to every target of the build
#   ZOR_BUILD_TESTS         ON    unit tests (see ZORGoogleTest.cmake)
#   ZOR_BUILD_TOOLS         ON    the command-line tool
#   ZOR_BUILD_BENCH         OFF   Google Benchmark programs (see zor_add_benchmark)
#   ZOR_BUILD_FUZZ          OFF   libFuzzer targets, Clang only (see zor_add_fuzzer)
#   ZOR_NO_UNDEFINED        ON    link shared libraries with -z defs on ELF platforms, so
#                                 that a missing symbol fails the Linux link as it fails
#                                 on Windows (off automatically under sanitizers)
#
# Global settings made here: hidden symbol visibility (C and C++), hidden inline
# functions, position-independent code, C++17 without compiler extensions, and
# on Windows a single output folder for executables and DLLs when the project
# has not chosen one.
include_guard(GLOBAL)

option(ZOR_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
set(ZOR_SANITIZE "" CACHE STRING "Sanitizers: empty, 'address;undefined' or 'thread'")
set_property(CACHE ZOR_SANITIZE PROPERTY STRINGS "" "address;undefined" "thread" "address" "undefined")
option(ZOR_BUILD_TESTS "Build the unit tests" ON)
option(ZOR_BUILD_TOOLS "Build the command-line tools" ON)
option(ZOR_BUILD_BENCH "Build the benchmarks" OFF)
option(ZOR_BUILD_FUZZ "Build the libFuzzer targets (Clang only)" OFF)
option(ZOR_NO_UNDEFINED "Refuse undefined symbols when linking shared libraries" ON)
# A host no longer builds the library against its services: it provides the
# host services module at run time (docs/host-guide.md). Say so to whoever
# still configures with the old options rather than ignore them.
foreach(_zor_gone ZOR_HOST_BINDING ZOR_HOST_BINDING_FILE)
  if(DEFINED ${_zor_gone})
    message(FATAL_ERROR "${_zor_gone} is no longer an option: the library imports the host services "
                        "from the module ZORHostServices that the host provides at run time, and is "
                        "used as installed (docs/host-guide.md)")
  endif()
endforeach()

# ---------------------------------------------------------------------------
# Global settings
# ---------------------------------------------------------------------------
if(NOT DEFINED CMAKE_CXX_STANDARD)
  set(CMAKE_CXX_STANDARD 17)
endif()
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Debug CACHE STRING "Build type" FORCE)
endif()

# Windows finds DLLs next to the executable: keep executables and DLLs together
# unless the project already chose a folder.
if(WIN32 AND NOT CMAKE_RUNTIME_OUTPUT_DIRECTORY)
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
endif()

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(ZOR_COMPILER_CLANG TRUE)
else()
  set(ZOR_COMPILER_CLANG FALSE)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(ZOR_COMPILER_GCC TRUE)
else()
  set(ZOR_COMPILER_GCC FALSE)
endif()

# ---------------------------------------------------------------------------
# Sanitizers: global, so that every object and every link of the build (the
# project's targets, GoogleTest built from source, the benchmarks) agree.
# ---------------------------------------------------------------------------
set(ZOR_SANITIZE_FLAGS "")
if(ZOR_SANITIZE)
  if(MSVC OR MINGW OR CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR "ZOR_SANITIZE='${ZOR_SANITIZE}' is only supported for native GCC/Clang builds")
  endif()
  set(_zor_known address undefined thread leak)
  foreach(_s IN LISTS ZOR_SANITIZE)
    if(NOT _s IN_LIST _zor_known)
      message(FATAL_ERROR "ZOR_SANITIZE: unknown sanitizer '${_s}' (known: ${_zor_known})")
    endif()
  endforeach()
  if("thread" IN_LIST ZOR_SANITIZE AND ("address" IN_LIST ZOR_SANITIZE OR "leak" IN_LIST ZOR_SANITIZE))
    message(FATAL_ERROR "ZOR_SANITIZE: 'thread' cannot be combined with 'address' or 'leak'")
  endif()
  list(JOIN ZOR_SANITIZE "," _zor_san)
  list(APPEND ZOR_SANITIZE_FLAGS "-fsanitize=${_zor_san}" -fno-omit-frame-pointer)
  if("undefined" IN_LIST ZOR_SANITIZE)
    # Every UB report is fatal, so a test cannot pass over one.
    list(APPEND ZOR_SANITIZE_FLAGS -fno-sanitize-recover=all)
  endif()
  add_compile_options(${ZOR_SANITIZE_FLAGS})
  add_link_options(${ZOR_SANITIZE_FLAGS})
  message(STATUS "ZOR: sanitizers: ${ZOR_SANITIZE}")
endif()

# libFuzzer: instrument everything for coverage (the fuzzer runtime itself is
# linked only into the fuzz executables by zor_add_fuzzer).
if(ZOR_BUILD_FUZZ)
  if(NOT ZOR_COMPILER_CLANG)
    message(FATAL_ERROR "ZOR_BUILD_FUZZ needs Clang (libFuzzer); configure with CMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_compile_definitions(ZOR_FUZZING_BUILD=1)
  if(NOT "address" IN_LIST ZOR_SANITIZE)
    # Without ASan nobody defines the coverage callbacks in non-fuzzer executables.
    message(WARNING "ZOR_BUILD_FUZZ without ZOR_SANITIZE=address: tests may fail to link; set ZOR_BUILD_TESTS=OFF")
  endif()
endif()

# ---------------------------------------------------------------------------
# Warnings
# ---------------------------------------------------------------------------
set(ZOR_WARNING_FLAGS "")
if(ZOR_COMPILER_GCC OR ZOR_COMPILER_CLANG)
  list(APPEND ZOR_WARNING_FLAGS
    -Wall -Wextra -Wpedantic
    -Wshadow
    -Wnon-virtual-dtor
    -Wold-style-cast
    -Wcast-align
    -Woverloaded-virtual
    -Wnull-dereference
    -Wformat=2
    -Wimplicit-fallthrough
    -Wundef)
  if(ZOR_COMPILER_GCC)
    list(APPEND ZOR_WARNING_FLAGS -Wduplicated-cond -Wlogical-op)
  endif()
  if(ZOR_WARNINGS_AS_ERRORS)
    list(APPEND ZOR_WARNING_FLAGS -Werror)
    if(ZOR_COMPILER_GCC)
      # GCC 12's flow-based diagnostics report false positives inside libstdc++
      # at -O2 (std::string, std::optional, std::vector): they stay visible as
      # warnings but do not fail the build.
      list(APPEND ZOR_WARNING_FLAGS
        -Wno-error=restrict -Wno-error=array-bounds -Wno-error=stringop-overflow
        -Wno-error=stringop-overread -Wno-error=maybe-uninitialized
        -Wno-error=null-dereference -Wno-error=dangling-pointer)
    endif()
  endif()
endif()

set(ZOR_C_WARNING_FLAGS ${ZOR_WARNING_FLAGS})
list(FILTER ZOR_C_WARNING_FLAGS EXCLUDE REGEX "^-W(no-error=)?(non-virtual-dtor|old-style-cast|overloaded-virtual)$")

# zor_target_defaults(<target>)
#   C++17 without extensions, the project's warnings (errors with
#   ZOR_WARNINGS_AS_ERRORS), and for shared libraries on ELF platforms a link
#   that refuses undefined symbols. Sanitizer flags are global (see above).
function(zor_target_defaults target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "zor_target_defaults: '${target}' is not a target")
  endif()
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_compile_features(${target} INTERFACE cxx_std_17)
    return()
  endif()
  target_compile_features(${target} PUBLIC cxx_std_17)
  set_target_properties(${target} PROPERTIES
    CXX_EXTENSIONS OFF
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:${ZOR_WARNING_FLAGS}>"
    "$<$<COMPILE_LANGUAGE:C>:${ZOR_C_WARNING_FLAGS}>")
  if(_type STREQUAL "SHARED_LIBRARY" AND ZOR_NO_UNDEFINED AND NOT ZOR_SANITIZE AND NOT ZOR_BUILD_FUZZ
     AND NOT WIN32 AND NOT APPLE AND (ZOR_COMPILER_GCC OR ZOR_COMPILER_CLANG))
    target_link_options(${target} PRIVATE "LINKER:-z,defs")
  endif()
endfunction()

# Where benchmark and fuzz executables land, whatever CMAKE_RUNTIME_OUTPUT_DIRECTORY
# says: scripts/bench-smoke runs what <build>/bench/benchmarks.txt lists (see
# zor_add_benchmark), the fuzz leg runs <build>/fuzz/fuzz_*.
set(ZOR_BENCH_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench" CACHE PATH "Output folder of the benchmarks")
set(ZOR_FUZZ_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz" CACHE PATH "Output folder of the fuzz targets")
mark_as_advanced(ZOR_BENCH_OUTPUT_DIRECTORY ZOR_FUZZ_OUTPUT_DIRECTORY)

# zor_add_benchmark(<name> <source>... [LIBS <target>...])
#   A Google Benchmark program with its own main (the programs register their
#   cases at run time), built into ZOR_BENCH_OUTPUT_DIRECTORY and named in the
#   global property ZOR_BENCHMARK_PROGRAMS, from which bench/CMakeLists.txt
#   writes the list of programs that scripts/bench and scripts/bench-smoke run.
#   Does nothing unless ZOR_BUILD_BENCH is ON.
function(zor_add_benchmark name)
  if(NOT ZOR_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "LIBS")
  if(NOT TARGET benchmark::benchmark)
    find_package(benchmark REQUIRED)
  endif()
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  zor_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ZOR_BENCH_OUTPUT_DIRECTORY}")
  set_property(GLOBAL APPEND PROPERTY ZOR_BENCHMARK_PROGRAMS ${name})
endfunction()

# zor_add_fuzzer(<name> <source>... [LIBS <target>...])
#   A libFuzzer target (the sources define LLVMFuzzerTestOneInput), built into
#   ZOR_FUZZ_OUTPUT_DIRECTORY. <name> should start with "fuzz_"; the fuzz leg
#   seeds it from fuzz/corpus/<name without fuzz_>/ when that folder exists.
#   Does nothing unless ZOR_BUILD_FUZZ is ON.
function(zor_add_fuzzer name)
  if(NOT ZOR_BUILD_FUZZ)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "LIBS")
  if(NOT name MATCHES "^fuzz_")
    message(WARNING "zor_add_fuzzer: '${name}' does not start with fuzz_; the fuzz leg will not run it")
  endif()
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  zor_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ZOR_FUZZ_OUTPUT_DIRECTORY}")
endfunction()
