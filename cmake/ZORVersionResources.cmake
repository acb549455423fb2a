# Windows version resources: every DLL and executable that ships carries the
# project's version, product name, owner and copyright line (all from
# cmake/ZORProjectInfo.cmake) and a description of the file, so that its
# properties show them and an installer can compare versions.
#
#   include(cmake/ZORVersionResources.cmake)   # in the top-level CMakeLists.txt
#
# Does nothing on other platforms. The resource compiler is MinGW's windres,
# through CMake's RC language (the toolchain file names it).
include_guard(GLOBAL)

# zor_add_version_resource(<target> <description>)
function(zor_add_version_resource target description)
  if(NOT WIN32 OR NOT TARGET ${target})
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(ZOR_RC_FILE_TYPE VFT_APP)
    set(suffix "${CMAKE_EXECUTABLE_SUFFIX}")
  else()
    set(ZOR_RC_FILE_TYPE VFT_DLL)
    set(suffix "${CMAKE_SHARED_LIBRARY_SUFFIX}")
  endif()
  get_target_property(prefix ${target} PREFIX)
  if(NOT prefix OR type STREQUAL "EXECUTABLE")
    set(prefix "")
  endif()
  get_target_property(output_name ${target} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${target})
  endif()
  set(ZOR_RC_INTERNAL_NAME "${output_name}")
  set(ZOR_RC_FILE_NAME "${prefix}${output_name}${suffix}")
  set(ZOR_RC_DESCRIPTION "${description}")
  set(ZOR_RC_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(ZOR_RC_FILE_FLAGS VS_FF_DEBUG)
  else()
    set(ZOR_RC_FILE_FLAGS 0)
  endif()
  set(rc "${PROJECT_BINARY_DIR}/version-resources/${target}.rc")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/ZORVersion.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
  # For the test that reads the resource back.
  set_property(TARGET ${target} PROPERTY ZOR_FILE_DESCRIPTION "${description}")
endfunction()

if(WIN32)
  enable_language(RC)
  zor_add_version_resource(ZORFoundation "Foundation services of ZORPLMUserTypeServices: strings, lists and catalogues")
  zor_add_version_resource(ZORHost "Host platform contract of ZORPLMUserTypeServices")
  zor_add_version_resource(ZORSimHost "Simulated PLM host of ZORPLMUserTypeServices, for tests and tools")
  zor_add_version_resource(ZORPLMUserTypeServices "User type services for PLM hosts")
  zor_add_version_resource(plmusertype "plmusertype: inspects the user types of a PLM installation")
endif()
