# zor_add_cli_and_json(<target>): an INTERFACE library <target> that gives the
# header-only CLI11 and nlohmann-json to the programs that link it (the tool,
# memory_report).
#
# A cross build (Windows) must not see the build machine's whole /usr/include,
# which would hide the target's own C library headers: there <target> points
# at a folder of the calling directory's build tree that holds copies of the
# two header folders and nothing else.
function(zor_add_cli_and_json target)
  add_library(${target} INTERFACE)
  if(CMAKE_CROSSCOMPILING)
    set(headers ${CMAKE_CURRENT_BINARY_DIR}/third-party-include)
    foreach(folder CLI nlohmann)
      find_path(zor_${target}_${folder}_include ${folder} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
      if(NOT zor_${target}_${folder}_include)
        message(FATAL_ERROR "/usr/include/${folder} not found: install Debian's libcli11-dev and nlohmann-json3-dev")
      endif()
      file(COPY ${zor_${target}_${folder}_include}/${folder} DESTINATION ${headers})
    endforeach()
    target_include_directories(${target} SYSTEM INTERFACE ${headers})
  else()
    find_package(CLI11 REQUIRED)
    find_package(nlohmann_json 3.2 REQUIRED)
    target_link_libraries(${target} INTERFACE CLI11::CLI11 nlohmann_json::nlohmann_json)
  endif()
endfunction()
