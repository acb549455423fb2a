# GoogleTest for the project's tests.
#
#   include(cmake/ZORGoogleTest.cmake)   # after ZORBuildOptions.cmake
#   enable_testing()
#   add_executable(FoundationTests ...)
#   target_link_libraries(FoundationTests PRIVATE ZORFoundation GTest::gtest_main GTest::gmock)
#   zor_add_gtest(FoundationTests [LABELS tsan ...] [TIMEOUT <s>] [ARGS <arg>...]
#                 [ENVIRONMENT <VAR=value>...] [WORKING_DIRECTORY <dir>])
#
# Targets made available: GTest::gtest, GTest::gtest_main, GTest::gmock,
# GTest::gmock_main.
#   - natively: find_package(GTest) (Debian's libgtest-dev / libgmock-dev);
#   - when cross-compiling, or with -DZOR_GTEST_FROM_SOURCE=ON: built from the
#     sources that Debian's googletest package installs (ZOR_GTEST_SOURCE_DIR,
#     /usr/src/googletest) into <build>/_deps/googletest, with its headers
#     treated as system headers and its own warnings never turned into errors.
#
# zor_add_gtest registers a test executable with CTest:
#   - natively one CTest test per test case (gtest_discover_tests at ctest
#     time), named <target>.<Suite>.<Case>;
#   - when cross-compiling ONE CTest test per executable, named <target>, run
#     through CMAKE_CROSSCOMPILING_EMULATOR (wine) with WINEDEBUG=-all and the
#     build's private WINEPREFIX (see zor_wine_test_properties).
#
# zor_wine_test_properties(<test>...) gives tests added with plain add_test the
# same Wine environment (a no-op when not cross-compiling for Windows). Tests
# that run `${CMAKE_COMMAND} -P script.cmake` need nothing special.
include_guard(GLOBAL)

include(GoogleTest)

option(ZOR_GTEST_FROM_SOURCE "Build GoogleTest from its sources even for native builds" OFF)
set(ZOR_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest sources (Debian package googletest)")

set(_zor_gtest_targets gtest gtest_main gmock gmock_main)

function(_zor_gtest_add_from_source)
  if(NOT EXISTS "${ZOR_GTEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest sources not found in ZOR_GTEST_SOURCE_DIR='${ZOR_GTEST_SOURCE_DIR}' "
                        "(install the Debian package googletest: scripts/install-deps)")
  endif()
  # Variables set here stay in this function's scope, so they only reach
  # GoogleTest's own CMakeLists (which honours normal variables for options).
  set(BUILD_GMOCK ON)
  set(INSTALL_GTEST OFF)
  set(BUILD_SHARED_LIBS OFF)
  set(gtest_force_shared_crt ON)
  set(gtest_build_tests OFF)
  set(gtest_build_samples OFF)
  set(gmock_build_tests OFF)
  set(CMAKE_COMPILE_WARNING_AS_ERROR OFF)
  set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)   # its option()s take the values above
  add_subdirectory("${ZOR_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/_deps/googletest" EXCLUDE_FROM_ALL)
  foreach(t IN LISTS _zor_gtest_targets)
    if(NOT TARGET ${t})
      message(FATAL_ERROR "GoogleTest from ${ZOR_GTEST_SOURCE_DIR} did not define target '${t}'")
    endif()
    # Our warnings (and -Werror) must not fire inside GoogleTest's headers.
    get_target_property(_inc ${t} INTERFACE_INCLUDE_DIRECTORIES)
    if(_inc)
      set_property(TARGET ${t} APPEND PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${_inc})
    endif()
    set_property(TARGET ${t} PROPERTY COMPILE_WARNING_AS_ERROR OFF)
    if(NOT TARGET GTest::${t})   # GoogleTest 1.12 defines these aliases itself
      add_library(GTest::${t} ALIAS ${t})
    endif()
  endforeach()
endfunction()

if(CMAKE_CROSSCOMPILING OR ZOR_GTEST_FROM_SOURCE)
  if(NOT TARGET GTest::gtest)
    _zor_gtest_add_from_source()
    message(STATUS "ZOR: GoogleTest built from ${ZOR_GTEST_SOURCE_DIR}")
  endif()
else()
  find_package(GTest REQUIRED)
  foreach(t IN LISTS _zor_gtest_targets)
    if(NOT TARGET GTest::${t})
      message(FATAL_ERROR "find_package(GTest) did not provide GTest::${t}; "
                          "install libgtest-dev and libgmock-dev, or configure with -DZOR_GTEST_FROM_SOURCE=ON")
    endif()
  endforeach()
endif()

# ---------------------------------------------------------------------------
# Wine (cross-compiled Windows tests)
# ---------------------------------------------------------------------------
set(ZOR_WINE_TESTS FALSE)
if(CMAKE_CROSSCOMPILING AND WIN32 AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(ZOR_WINE_TESTS TRUE)
  set(ZOR_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "Private Wine prefix of the Windows tests")
  get_filename_component(_zor_wine_dir "${CMAKE_CROSSCOMPILING_EMULATOR}" DIRECTORY)
  find_program(ZOR_WINEBOOT NAMES wineboot HINTS "${_zor_wine_dir}" NO_CMAKE_FIND_ROOT_PATH)
  find_program(ZOR_WINESERVER NAMES wineserver HINTS "${_zor_wine_dir}" /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
  unset(_zor_wine_dir)

  set(ZOR_WINE_ENVIRONMENT "WINEDEBUG=-all" "WINEPREFIX=${ZOR_WINEPREFIX}" "WINEDLLOVERRIDES=mscoree,mshtml=")
  if(ZOR_MINGW_RUNTIME_DIRS)
    # Dynamic MinGW runtime: let Wine find its DLLs.
    set(_zor_winepath "")
    foreach(d IN LISTS ZOR_MINGW_RUNTIME_DIRS)
      string(REPLACE "/" "\\" _d "Z:${d}")
      string(APPEND _zor_winepath "${_zor_winepath_sep}${_d}")
      set(_zor_winepath_sep "\\;")
    endforeach()
    list(APPEND ZOR_WINE_ENVIRONMENT "WINEPATH=${_zor_winepath}")
    unset(_zor_winepath)
    unset(_zor_winepath_sep)
  endif()

  # A CTest fixture that creates the prefix once (quietly), keeps a wineserver
  # up while the tests run and starts Wine's background processes away from
  # ctest's pipes (see ZORWinePrefix.cmake), so that a plain `ctest` works as
  # well as scripts/test and parallel tests never race to create the prefix.
  if(NOT TEST zor_wineprefix)
    add_test(NAME zor_wineprefix
             COMMAND "${CMAKE_COMMAND}"
                     "-DWINEPREFIX=${ZOR_WINEPREFIX}"
                     "-DWINEBOOT=${ZOR_WINEBOOT}"
                     "-DWINESERVER=${ZOR_WINESERVER}" -DPERSIST=30
                     "-DWINE=${CMAKE_CROSSCOMPILING_EMULATOR}"
                     -P "${CMAKE_CURRENT_LIST_DIR}/ZORWinePrefix.cmake")
    set_tests_properties(zor_wineprefix PROPERTIES FIXTURES_SETUP zor_wine TIMEOUT 300)
  endif()
endif()

# zor_wine_test_properties(<test>...)
function(zor_wine_test_properties)
  if(NOT ZOR_WINE_TESTS)
    return()
  endif()
  foreach(t IN LISTS ARGN)
    # Quoted: WINEPATH holds an escaped ";" that must survive.
    set_property(TEST ${t} APPEND PROPERTY ENVIRONMENT "${ZOR_WINE_ENVIRONMENT}")
    set_property(TEST ${t} APPEND PROPERTY FIXTURES_REQUIRED zor_wine)
  endforeach()
endfunction()

# zor_add_gtest(<target> [LABELS <label>...] [TIMEOUT <seconds>] [ARGS <arg>...]
#               [ENVIRONMENT <VAR=value>...] [WORKING_DIRECTORY <dir>])
function(zor_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "TIMEOUT;WORKING_DIRECTORY" "LABELS;ARGS;ENVIRONMENT")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zor_add_gtest(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "zor_add_gtest: '${target}' is not a target")
  endif()
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()

  if(CMAKE_CROSSCOMPILING)
    # One CTest entry per executable: every Wine start costs time.
    add_test(NAME ${target} COMMAND ${target} ${ARG_ARGS}
             WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}")
    if(ARG_LABELS)
      set_property(TEST ${target} PROPERTY LABELS ${ARG_LABELS})
    endif()
    if(ARG_TIMEOUT)
      set_property(TEST ${target} PROPERTY TIMEOUT ${ARG_TIMEOUT})
    endif()
    if(ARG_ENVIRONMENT)
      set_property(TEST ${target} PROPERTY ENVIRONMENT ${ARG_ENVIRONMENT})
    endif()
    zor_wine_test_properties(${target})
    return()
  endif()

  # Natively: one CTest test per test case, discovered when ctest runs (so a
  # build never executes test programs, and sanitizer legs list them too).
  set(_extra "")
  if(ARG_ARGS)
    set(_extra EXTRA_ARGS ${ARG_ARGS})
  endif()
  set(_list_var "${target}_ZOR_TESTS")
  gtest_discover_tests(${target}
    TEST_PREFIX "${target}."
    TEST_LIST ${_list_var}
    WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}"
    DISCOVERY_TIMEOUT 120
    DISCOVERY_MODE PRE_TEST
    ${_extra})

  # gtest_discover_tests flattens list-valued PROPERTIES (LABELS "a;b"): set
  # them from an include file that ctest reads after the discovered tests.
  set(_props "")
  foreach(_p LABELS ENVIRONMENT TIMEOUT)
    if(ARG_${_p})
      string(APPEND _props " ${_p} [==[${ARG_${_p}}]==]")
    endif()
  endforeach()
  if(_props)
    set(_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_zor_properties.cmake")
    file(WRITE "${_file}"
      "if(${_list_var})\n"
      "  set_tests_properties(\${${_list_var}} PROPERTIES${_props})\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_file}")
  endif()
endfunction()
