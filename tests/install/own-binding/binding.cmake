# Defines the host binding ZORTestHostBinding for a build of the project with
#   -DZOR_HOST_BINDING=ZORTestHostBinding -DZOR_HOST_BINDING_FILE=<this file>
# It is included where the contract library ZORHost is defined.
add_library(ZORTestHostBinding SHARED ${CMAKE_CURRENT_LIST_DIR}/ZORTestHostBinding.cpp)
zor_target_defaults(ZORTestHostBinding)
target_compile_definitions(ZORTestHostBinding PRIVATE ZOR_HOST_BINDING_EXPORTS)
target_link_libraries(ZORTestHostBinding PUBLIC ZORHost)
