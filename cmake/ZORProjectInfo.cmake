# The project's own metadata, in one place: name and version (project()), the
# product owner and the copyright line. The Windows version resources
# (cmake/ZORVersion.rc.in) and the generated header ZORProjectInfo.h take them
# from here; a program that prints them (the tool's --version) links the
# interface target ZORProjectInfo and includes that header.
#
#   include(cmake/ZORProjectInfo.cmake)   # in the top-level CMakeLists.txt, after project()
include_guard(GLOBAL)

set(ZOR_PRODUCT_OWNER "The ZORPLMUserTypeServices maintainers")
set(ZOR_COPYRIGHT_YEARS "2026-2027")
set(ZOR_COPYRIGHT "Copyright (C) ${ZOR_COPYRIGHT_YEARS} ${ZOR_PRODUCT_OWNER}")

# The values go into C string literals and resource scripts as they are:
# printable ASCII without quotes or backslashes needs no escaping in either.
foreach(zor_var PROJECT_NAME PROJECT_VERSION ZOR_PRODUCT_OWNER ZOR_COPYRIGHT)
  if(NOT "${${zor_var}}" MATCHES "^[ -~]+$" OR "${${zor_var}}" MATCHES "[\"\\]")
    message(FATAL_ERROR "${zor_var} (\"${${zor_var}}\") must be printable ASCII without quotes or backslashes")
  endif()
endforeach()

configure_file("${CMAKE_CURRENT_LIST_DIR}/ZORProjectInfo.h.in" "${PROJECT_BINARY_DIR}/generated/ZORProjectInfo.h" @ONLY)
add_library(ZORProjectInfo INTERFACE)
target_include_directories(ZORProjectInfo INTERFACE "$<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/generated>")
