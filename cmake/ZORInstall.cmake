# Installation: headers, the three libraries, the tool, a CMake package
# ZORPLMUserTypeServices for find_package with the imported targets
# ZORPLMUserTypeServices::ZORPLMUserTypeServices, ::Foundation and ::Host, and
# a pkg-config file.
include(CMakePackageConfigHelpers)

set(ZOR_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/ZORPLMUserTypeServices)
set(ZOR_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZORPLMUserTypeServices)

set_target_properties(ZORFoundation PROPERTIES EXPORT_NAME Foundation)
set_target_properties(ZORHost PROPERTIES EXPORT_NAME Host)
set_target_properties(ZORPLMUserTypeServices PROPERTIES EXPORT_NAME ZORPLMUserTypeServices)

if(WIN32)
  # A host loads the modules by their own names (ZORPLMUserTypeServices.dll),
  # without the "lib" that MinGW would put in front.
  set_target_properties(ZORFoundation ZORHost ZORPLMUserTypeServices PROPERTIES PREFIX "" IMPORT_PREFIX "")
else()
  # The three libraries find each other in the folder they are installed in.
  set_target_properties(ZORFoundation ZORHost ZORPLMUserTypeServices PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

install(TARGETS ZORFoundation ZORHost ZORPLMUserTypeServices
  EXPORT ZORPLMUserTypeServicesTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${ZOR_INSTALL_INCLUDEDIR})

# The public header and every header its signatures pull in, flattened into
# one include folder.
file(GLOB zor_public_headers
  ${PROJECT_SOURCE_DIR}/platform/foundation/*.h
  ${PROJECT_SOURCE_DIR}/platform/host/*.h
  ${PROJECT_SOURCE_DIR}/platform/host/sim/*.h)
list(APPEND zor_public_headers
  ${PROJECT_SOURCE_DIR}/services/ZORPLMUserTypeServices.h
  ${PROJECT_SOURCE_DIR}/common/ZORPLMUserTypeServicesExport.h
  ${PROJECT_SOURCE_DIR}/oldnew/ZORPLMOldNewServices.h)
install(FILES ${zor_public_headers} DESTINATION ${ZOR_INSTALL_INCLUDEDIR})

install(EXPORT ZORPLMUserTypeServicesTargets
  NAMESPACE ZORPLMUserTypeServices::
  DESTINATION ${ZOR_INSTALL_CMAKEDIR})
configure_package_config_file(
  ${PROJECT_SOURCE_DIR}/cmake/ZORPLMUserTypeServicesConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ZORPLMUserTypeServicesConfig.cmake
  INSTALL_DESTINATION ${ZOR_INSTALL_CMAKEDIR})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/ZORPLMUserTypeServicesConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/ZORPLMUserTypeServicesConfig.cmake
  ${PROJECT_BINARY_DIR}/ZORPLMUserTypeServicesConfigVersion.cmake
  DESTINATION ${ZOR_INSTALL_CMAKEDIR})

configure_file(${PROJECT_SOURCE_DIR}/cmake/ZORPLMUserTypeServices.pc.in
  ${PROJECT_BINARY_DIR}/ZORPLMUserTypeServices.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/ZORPLMUserTypeServices.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
