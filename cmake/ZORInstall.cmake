# Installation: the library and the platform contract, the simulated host apart
# from them, the tool, a CMake package and pkg-config files.
#
#   PREFIX/include/ZORPLMUserTypeServices/  the public header, the foundation and
#                                           the host contract (what a host
#                                           services module implements,
#                                           docs/host-guide.md)
#   PREFIX/include/ZORSimHost/              the simulated host's scene-building API
#   PREFIX/lib (bin on Windows)             ZORPLMUserTypeServices, ZORFoundation,
#                                           ZORHost: no host services module
#   PREFIX/lib/zor-sim (bin/zor-sim)        the simulated host's module, named
#                                           as every host services module is:
#                                           libZORHostServices.so.1 (ZORHostServices.dll)
#   PREFIX/lib/cmake/ZORPLMUserTypeServices find_package(ZORPLMUserTypeServices
#                                           [COMPONENTS Foundation Host SimHost]):
#                                           ZORPLMUserTypeServices::ZORPLMUserTypeServices,
#                                           ::Foundation, ::Host; ::SimHost only
#                                           when asked for
#   PREFIX/lib/pkgconfig                    ZORPLMUserTypeServices.pc, ZORSimHost.pc
#   PREFIX/share/doc/ZORPLMUserTypeServices the host developer's guide and the
#                                           host services skeleton
#
# Everything of the simulated host is the install component SimHost, in an
# export set of its own. The library's run path never leads to it: a host that
# provides no host services module fails at load, naming the module.
#
# The tree works wherever it is put and when it is moved: every run path is
# relative to the file that holds it ($ORIGIN), the CMake package finds itself
# from its own folder, and the .pc files from theirs (${pcfiledir}).
include(CMakePackageConfigHelpers)

set(ZOR_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/ZORPLMUserTypeServices)
set(ZOR_INSTALL_SIM_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/ZORSimHost)
set(ZOR_INSTALL_SIM_LIBDIR ${CMAKE_INSTALL_LIBDIR}/zor-sim)
set(ZOR_INSTALL_SIM_BINDIR ${CMAKE_INSTALL_BINDIR}/zor-sim)
set(ZOR_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZORPLMUserTypeServices)
set(ZOR_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(ZOR_INSTALL_GUIDEDIR ${CMAKE_INSTALL_DATADIR}/doc/ZORPLMUserTypeServices)

set(zor_installed_libraries ZORFoundation ZORHost ZORPLMUserTypeServices)
set_target_properties(ZORFoundation PROPERTIES EXPORT_NAME Foundation)
set_target_properties(ZORHost PROPERTIES EXPORT_NAME Host)
set_target_properties(ZORPLMUserTypeServices PROPERTIES EXPORT_NAME ZORPLMUserTypeServices)
set_target_properties(ZORSimHost PROPERTIES EXPORT_NAME SimHost)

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
  set_target_properties(${zor_installed_libraries} ZORSimHost PROPERTIES PREFIX "" IMPORT_PREFIX "")
else()
  # The libraries find each other in the folder they are installed in, the
  # simulated host finds them one folder up, and the tool finds both from its
  # own folder: it is a program that runs with the simulated host.
  set_target_properties(${zor_installed_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
  set_target_properties(ZORSimHost PROPERTIES INSTALL_RPATH "$ORIGIN/..")
  if(TARGET plmusertype)
    zor_relative_install_path(zor_bin_to_lib "${CMAKE_INSTALL_BINDIR}" "${CMAKE_INSTALL_LIBDIR}")
    if(IS_ABSOLUTE "${zor_bin_to_lib}")
      set(zor_tool_rpath "${zor_bin_to_lib}")
    else()
      set(zor_tool_rpath "$ORIGIN/${zor_bin_to_lib}")
    endif()
    set_target_properties(plmusertype PROPERTIES INSTALL_RPATH "${zor_tool_rpath};${zor_tool_rpath}/zor-sim")
  endif()
endif()

install(TARGETS ${zor_installed_libraries}
  EXPORT ZORPLMUserTypeServicesTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${ZOR_INSTALL_INCLUDEDIR})
install(TARGETS ZORSimHost
  EXPORT ZORPLMUserTypeServicesSimHostTargets
  COMPONENT SimHost
  RUNTIME DESTINATION ${ZOR_INSTALL_SIM_BINDIR}
  LIBRARY DESTINATION ${ZOR_INSTALL_SIM_LIBDIR}
  ARCHIVE DESTINATION ${ZOR_INSTALL_SIM_LIBDIR}
  INCLUDES DESTINATION ${ZOR_INSTALL_SIM_INCLUDEDIR})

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
file(GLOB zor_sim_headers ${PROJECT_SOURCE_DIR}/platform/host/sim/*.h)
install(FILES ${zor_sim_headers} DESTINATION ${ZOR_INSTALL_SIM_INCLUDEDIR} COMPONENT SimHost)

install(EXPORT ZORPLMUserTypeServicesTargets
  NAMESPACE ZORPLMUserTypeServices::
  DESTINATION ${ZOR_INSTALL_CMAKEDIR})
install(EXPORT ZORPLMUserTypeServicesSimHostTargets
  NAMESPACE ZORPLMUserTypeServices::
  DESTINATION ${ZOR_INSTALL_CMAKEDIR}
  COMPONENT SimHost)
# Read by the package's Config file.
set(ZOR_PACKAGE_COMPONENTS Foundation Host SimHost)
set(ZOR_PACKAGE_HOST_SERVICES_MODULE ${ZOR_HOST_SERVICES_MODULE})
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
zor_relative_install_path(ZOR_PC_TO_SIM_LIBDIR "${ZOR_INSTALL_PKGCONFIGDIR}" "${ZOR_INSTALL_SIM_LIBDIR}")
zor_relative_install_path(ZOR_PC_TO_SIM_BINDIR "${ZOR_INSTALL_PKGCONFIGDIR}" "${ZOR_INSTALL_SIM_BINDIR}")
foreach(pc ZORPLMUserTypeServices ZORSimHost)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/ZORPLMUserTypeServices.pc DESTINATION ${ZOR_INSTALL_PKGCONFIGDIR})
install(FILES ${PROJECT_BINARY_DIR}/ZORSimHost.pc DESTINATION ${ZOR_INSTALL_PKGCONFIGDIR} COMPONENT SimHost)

# The host developer's guide and the host services skeleton it builds.
install(FILES ${PROJECT_SOURCE_DIR}/docs/host-guide.md DESTINATION ${ZOR_INSTALL_GUIDEDIR})
install(FILES
  ${PROJECT_SOURCE_DIR}/platform/host/skeleton/CMakeLists.txt
  ${PROJECT_SOURCE_DIR}/platform/host/skeleton/MyHostServices.cpp
  ${PROJECT_SOURCE_DIR}/platform/host/skeleton/MyHostServices.h
  ${PROJECT_SOURCE_DIR}/platform/host/skeleton/MyHostServicesExport.h
  ${PROJECT_SOURCE_DIR}/platform/host/skeleton/host.cpp
  DESTINATION ${ZOR_INSTALL_GUIDEDIR}/host-services-skeleton)
