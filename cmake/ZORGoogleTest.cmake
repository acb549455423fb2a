# Placeholder GoogleTest setup (replaced by the CI-maintained version).
find_package(GTest REQUIRED)
include(GoogleTest)
function(zor_add_gtest target)
  gtest_discover_tests(${target})
endfunction()
