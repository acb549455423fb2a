// Test support: a temporary installation with the message catalogue
// "PLMUserType", set up once for a whole test executable.
//
// The foundation reads a message catalogue once per process, on its first use,
// so the tree and the variables that choose it ("ZORInstallPath", the language)
// must be in place before the first alias lookup of the process and stay for
// its whole life: a GoogleTest Environment does that. Register it with
//   ::testing::AddGlobalTestEnvironment(new zortest::MessageInstallation);
// "PLM_UserTypeDebug" is unset, so that encoded aliases of these processes
// carry no debug decoration (the flag is tested in fresh processes).
//
// Messages: untranslated  Bolt "Bolt (untranslated)", Nut "Nut alias",
//                         EmptyMessage "", NotDefined_A_B_M "never for encoded names"
//           fr            Bolt "Boulon à tête"
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ZORTestEnv.h"
#include "ZORTestTree.h"

namespace zortest {

constexpr const char* kTranslatedBolt = "Boulon \xC3\xA0 t\xC3\xAAte";

class MessageInstallation : public ::testing::Environment {
 public:
  void SetUp() override {
    tree_ = std::make_unique<TempTree>();
    tree_->Write("root/resources/msgcatalog/PLMUserType.msg",
                 "Bolt = \"Bolt (untranslated)\";\n"
                 "Nut = \"Nut alias\";\n"
                 "EmptyMessage = \"\";\n"
                 "NotDefined_A_B_M = \"never for encoded names\";\n");
    tree_->Write("root/resources/msgcatalog/fr/PLMUserType.msg", std::string("Bolt = \"") + kTranslatedBolt + "\";\n");
    SetEnv("ZORInstallPath", tree_->Native("root"));
    SetEnv("ADL_ODT_IN", std::nullopt);
    SetEnv("LANGUAGE", std::string("fr"));
    SetEnv("LC_ALL", std::string("fr_FR.UTF-8"));
    SetEnv("LC_MESSAGES", std::nullopt);
    SetEnv("LANG", std::nullopt);
    SetEnv("PLM_UserTypeDebug", std::nullopt);
  }
  void TearDown() override { tree_.reset(); }

 private:
  std::unique_ptr<TempTree> tree_;
};

}  // namespace zortest
