// The late type catalogue of a process: a late type defined again, in the
// same file or in a later root's, keeps its first user type. The catalogue is
// loaded once per process, so this executable holds this one test.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ZORPLMOldNewServices.h"
#include "ZORTestEnv.h"
#include "ZORTestTree.h"

namespace {

std::optional<std::string> UserTypeOf(const char* lateType) {
  ZORString userType;
  if (FAILED(ZORPLMOldNewServices::getUserType(lateType, userType))) return std::nullopt;
  return std::string(userType.Bytes());
}

TEST(LateTypeDefinedAgain, TheFirstDefinitionWins) {
  zortest::TempTree tree;
  tree.Write("a/resources/plmusertype/PLMLateTypeToUserType.rsc",
             "Dup = \"FirstInA\";\nCross = \"FromA\";\nDup = \"AgainInA\";\n");
  tree.Write("b/resources/plmusertype/PLMLateTypeToUserType.rsc",
             "Cross = \"FromB\";\nDup = \"FromB\";\nOnlyB = \"FirstInB\";\nOnlyB = \"AgainInB\";\n");
  const zortest::ScopedEnv install("ZORInstallPath", tree.Native("a") + ";" + tree.Native("b"));
  const zortest::ScopedEnv noOverride("ADL_ODT_IN", std::nullopt);

  EXPECT_EQ(UserTypeOf("Dup"), std::optional<std::string>("FirstInA"));
  EXPECT_EQ(UserTypeOf("Cross"), std::optional<std::string>("FromA"));
  EXPECT_EQ(UserTypeOf("OnlyB"), std::optional<std::string>("FirstInB"));
  EXPECT_EQ(UserTypeOf("Missing"), std::nullopt);
}

}  // namespace
