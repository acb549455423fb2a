// Test support: a small simulated host scene that covers every kind of host
// object, and a fixture that installs it and, after each test, asks the host
// whether every reference was given back and nothing went wrong.
//
// The scene:
//   types       PLMCoreReference ("Reference", icon I_Ref; dictionary and lookup)
//               3DPart           ("3D Part", no icon)
//               Hidden           (knowledge lookup only)
//               DictionaryOnly   (type dictionary only)
//               MyPart           (specialization lookup only; "My part", icon I_MyPart)
//   objects     bolt  supports PLMCoreReference, V_usage=3DPart, primary PLMCoreReference,
//                     presented as MyPart
//               bare  nothing at all
//   components  direct     offers bolt itself, identificator idBolt
//               navigated  no knowledge object, identificator idNav
//               lonely     nothing
//               navTarget  offers bolt (what idNav navigates to)
//               opaque     no knowledge object (what idOpaque navigates to)
//   identificators idBolt (not exposed), idNav -> navTarget, idOpaque -> opaque,
//                  idNone (no navigation object)
//   PLM ids     P-1 -> idNav, P-0 without identificator
//   PLM types   B|A|M  NLS "" = "Translated", "short" = "T";  B|A|  without texts
#pragma once

#include <gtest/gtest.h>

#include "ZORSimHost.h"

namespace zortest {

inline void BuildScene(ZORSimHost& host) {
  host.AddKnowledgeType("PLMCoreReference").Display("Reference").Icon("I_Ref");
  host.AddKnowledgeType("3DPart").Display("3D Part");
  host.AddKnowledgeType("Hidden").InDictionary(false);
  host.AddKnowledgeType("DictionaryOnly").KnowledgeLookup(false);
  host.AddSpecializationType("MyPart").Display("My part").Icon("I_MyPart");

  host.AddKnowledgeObject("bolt")
      .Supports("PLMCoreReference")
      .Attribute("V_usage", "3DPart")
      .PrimaryType("PLMCoreReference")
      .PresentedType("MyPart");
  host.AddKnowledgeObject("bare");

  host.AddComponent("direct").KnowledgeObject("bolt").Identificator("idBolt");
  host.AddComponent("navigated").Identificator("idNav");
  host.AddComponent("lonely");
  host.AddComponent("navTarget").KnowledgeObject("bolt");
  host.AddComponent("opaque");

  host.AddIdentificator("idBolt").Exposed(false);
  host.AddIdentificator("idNav").NavigationObject("navTarget");
  host.AddIdentificator("idOpaque").NavigationObject("opaque");
  host.AddIdentificator("idNone");

  host.AddPLMID("P-1").Identificator("idNav");
  host.AddPLMID("P-0");

  host.AddPLMType("B", "A", "M").NLSValue("Translated").NLSValue("short", "T");
  host.AddPLMType("B", "A", "");
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildScene(host);
    ASSERT_TRUE(host.Install()) << ::testing::PrintToString(host.Errors());
  }
  // Runs after the test body's handles have gone.
  void TearDown() override {
    EXPECT_EQ(host.OutstandingReferences(), std::vector<std::string>());
    EXPECT_EQ(host.Errors(), std::vector<std::string>());
  }

  ZORSimHost host;
};

}  // namespace zortest
