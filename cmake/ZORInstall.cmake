# Installation: the library and the platform contract, the simulated host apart
# from them, the tool, a CMake package and pkg-config files.
#
#   PREFIX/include/ZORPLMUserTypeServices/  the public header, the foundation and
#                                           the host contract (what a real host
#                                           binding provides, docs/host-guide.md)
#   PREFIX/include/ZORSimHost/              the simulated host's scene-building API
#   PREFIX/lib (bin on Windows)             ZORPLMUserTypeServices, ZORFoundation,
#                                           ZORHost, ZORSimHost
#   PREFIX/lib/cmake/ZORPLMUserTypeServices find_package(ZORPLMUserTypeServices
#                                           [COMPONENTS Foundation Host SimHost]):
#                                           ZORPLMUserTypeServices::ZORPLMUserTypeServices,
#                                           ::Foundation, ::Host, ::SimHost
#   PREFIX/lib/pkgconfig                    ZORPLMUserTypeServices.pc, ZORSimHost.pc
#
# The tree works wherever it is put and when it is moved: every run path is
# relative to the file that holds it ($ORIGIN), the CMake package finds itself
# from its own folder, and the .pc files from theirs (${pcfiledir}).
include(CMakePackageConfigHelpers)

set(ZOR_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/ZORPLMUserTypeServices)
set(ZOR_INSTALL_SIM_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/ZORSimHost)
set(ZOR_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZORPLMUserTypeServices)
set(ZOR_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

set(zor_installed_libraries ZORFoundation ZORHost ZORPLMUserTypeServices)
set(zor_package_components Foundation Host)
set_target_properties(ZORFoundation PROPERTIES EXPORT_NAME Foundation)
set_target_properties(ZORHost PROPERTIES EXPORT_NAME Host)
set_target_properties(ZORPLMUserTypeServices PROPERTIES EXPORT_NAME ZORPLMUserTypeServices)
if(TARGET ZORSimHost)
  set_target_properties(ZORSimHost PROPERTIES EXPORT_NAME SimHost)
  list(APPEND zor_installed_libraries ZORSimHost)
  list(APPEND zor_package_components SimHost)
elseif(TARGET ${ZOR_HOST_BINDING})
  # A binding of one's own built here ships with the library; an imported one
  # is the host's to ship.
  get_target_property(zor_binding_imported ${ZOR_HOST_BINDING} IMPORTED)
  if(NOT zor_binding_imported)
    list(APPEND zor_installed_libraries ${ZOR_HOST_BINDING})
  endif()
endif()

# zor_relative_install_path(<var> <from> <to>): the path from one install folder
# to another, both relative to the prefix (as GNUInstallDirs gives them).
function(zor_relative_install_path var from to)
  if(IS_ABSOLUTE "${to}")
    set(${var} "${to}" PARENT_SCOPE)
    return()
  endif()
  if(to STREQUAL ".")
    set(to "")
  endif()
  file(RELATIVE_PATH rel "/zor-prefix/${from}" "/zor-prefix/${to}")
  string(REGEX REPLACE "/+$" "" rel "${rel}")
  if(rel STREQUAL "")
    set(rel ".")
  endif()
  set(${var} "${rel}" PARENT_SCOPE)
endfunction()

if(WIN32)
  # A host loads the modules by their own names (ZORPLMUserTypeServices.dll),
  # without the "lib" that MinGW would put in front.
  set_target_properties(${zor_installed_libraries} PROPERTIES PREFIX "" IMPORT_PREFIX "")
else()
  # The libraries find each other in the folder they are installed in, and the
  # tool finds them from its own.
  set_target_properties(${zor_installed_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
  if(TARGET plmusertype)
    zor_relative_install_path(zor_bin_to_lib "${CMAKE_INSTALL_BINDIR}" "${CMAKE_INSTALL_LIBDIR}")
    if(IS_ABSOLUTE "${zor_bin_to_lib}")
      set_target_properties(plmusertype PROPERTIES INSTALL_RPATH "${zor_bin_to_lib}")
    else()
      set_target_properties(plmusertype PROPERTIES INSTALL_RPATH "$ORIGIN/${zor_bin_to_lib}")
    endif()
  endif()
endif()

install(TARGETS ${zor_installed_libraries}
  EXPORT ZORPLMUserTypeServicesTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${ZOR_INSTALL_INCLUDEDIR})

# The public header and every header its signatures pull in, flattened into
# one include folder; the simulated host's headers in a folder of their own.
file(GLOB zor_public_headers
  ${PROJECT_SOURCE_DIR}/platform/foundation/*.h
  ${PROJECT_SOURCE_DIR}/platform/host/*.h)
list(APPEND zor_public_headers
  ${PROJECT_SOURCE_DIR}/services/ZORPLMUserTypeServices.h
  ${PROJECT_SOURCE_DIR}/common/ZORPLMUserTypeServicesExport.h
  ${PROJECT_SOURCE_DIR}/oldnew/ZORPLMOldNewServices.h)
install(FILES ${zor_public_headers} DESTINATION ${ZOR_INSTALL_INCLUDEDIR})
if(TARGET ZORSimHost)
  file(GLOB zor_sim_headers ${PROJECT_SOURCE_DIR}/platform/host/sim/*.h)
  install(FILES ${zor_sim_headers} DESTINATION ${ZOR_INSTALL_SIM_INCLUDEDIR})
endif()

install(EXPORT ZORPLMUserTypeServicesTargets
  NAMESPACE ZORPLMUserTypeServices::
  DESTINATION ${ZOR_INSTALL_CMAKEDIR})
# Read by the package's Config file.
set(ZOR_PACKAGE_COMPONENTS ${zor_package_components})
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

# pkg-config: the prefix is found from the .pc file's own folder.
zor_relative_install_path(ZOR_PC_TO_PREFIX "${ZOR_INSTALL_PKGCONFIGDIR}" ".")
zor_relative_install_path(ZOR_PC_TO_LIBDIR "${ZOR_INSTALL_PKGCONFIGDIR}" "${CMAKE_INSTALL_LIBDIR}")
zor_relative_install_path(ZOR_PC_TO_INCLUDEDIR "${ZOR_INSTALL_PKGCONFIGDIR}" "${CMAKE_INSTALL_INCLUDEDIR}")
foreach(pc ZORPLMUserTypeServices ZORSimHost)
  if(pc STREQUAL "ZORSimHost" AND NOT TARGET ZORSimHost)
    continue()
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${ZOR_INSTALL_PKGCONFIGDIR})
endforeach()
