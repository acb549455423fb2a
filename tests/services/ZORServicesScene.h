// Test support: the simulated host scene that the tests of the user type
// services share (aliases, icons, identifiers, presentation, type tests,
// exposure, classification).
//
// Types (knowledge types unless said otherwise):
//   PLMCoreReference "Reference", icon I_Ref      3DPart "3D Part", icon I_3DPart
//   Plain "Plain display", no icon                 NoDisplay "" (empty), icon I_NoDisplay
//   MyPart   specialization only, "My part", icon I_MyPart
//   DPXDEC_Start, Mid_DPXDEC_Mid, End_DPXDEC, Dpxdec_Lower, DPXDE_C (names only)
//   the six fixed non-exposed types (ZORNonExposedTypes())
// Knowledge objects (presented as MyPart unless said otherwise):
//   coreBolt     supports PLMCoreReference, V_usage "3DPart", primary PLMCoreReference
//   coreOther    supports PLMCoreReference, V_usage "Mechanical"
//   coreBlank    supports PLMCoreReference, V_usage "3DPart " (trailing blank)
//   coreEmpty    supports PLMCoreReference, V_usage ""
//   coreNoUsage  supports PLMCoreReference, no V_usage
//   notCore      supports Plain, V_usage "3DPart"
//   plainObj     supports Plain, presented Plain, primary Plain
//   noPresented  supports Plain, no presented type
//   bare         nothing at all
//   nonExposed1..6  each supports one fixed non-exposed type (in table order), presented Plain
//   folderAndMore supports the first and the last fixed type, presented Plain
//   dpxStart, dpxMiddle, dpxEnd, dpxLower, dpxSplit  presented DPXDEC_Start, Mid_DPXDEC_Mid,
//                End_DPXDEC, Dpxdec_Lower, DPXDE_C
//   coreDpx      supports PLMCoreReference, V_usage "3DPart", presented DPXDEC_Start
// Components:
//   direct       offers coreBolt itself, identificator idNav
//   navigated    no knowledge object, idNav -> navTarget (offers coreBolt)
//   lonely       no knowledge object, no identificator
//   noNav        idNoNav (no navigation object)
//   opaque       idOpaque -> opaqueTarget (no knowledge object)
//   c_<object>   offers <object> itself, identificator idExposed (exposed), for every
//                object above except coreBolt
//   hiddenPlain  offers plainObj, idHidden (not exposed)
//   plainNoId    offers plainObj, no identificator
//   folderViaNav no knowledge object, idFolderNav -> folderTarget (offers nonExposed1)
// PLM identifiers: P-nav -> idNav, P-none (no identificator), P-noNav -> idNoNav,
//   P-opaque -> idOpaque.
#pragma once

#include <string>
#include <vector>

#include "ZORSimHost.h"

namespace zortest {

inline const std::vector<std::string>& ZORNonExposedTypes() {
  static const std::vector<std::string> names = {
      "XANFLD_FolderInstance",          "XANCLG_ClassInstance",  "XANCLG_KeywordValueRepresentation",
      "XANCLG_KeywordValueRepInstance", "LPPrivateRepReference", "ZORComponentsFamilyRepresentation"};
  return names;
}

inline void BuildServicesScene(ZORSimHost& host) {
  host.AddKnowledgeType("PLMCoreReference").Display("Reference").Icon("I_Ref");
  host.AddKnowledgeType("3DPart").Display("3D Part").Icon("I_3DPart");
  host.AddKnowledgeType("Plain").Display("Plain display");
  host.AddKnowledgeType("NoDisplay").Icon("I_NoDisplay");
  host.AddSpecializationType("MyPart").Display("My part").Icon("I_MyPart");
  for (const char* name : {"DPXDEC_Start", "Mid_DPXDEC_Mid", "End_DPXDEC", "Dpxdec_Lower", "DPXDE_C"}) {
    host.AddKnowledgeType(name);
  }
  for (const std::string& name : ZORNonExposedTypes()) host.AddKnowledgeType(name);

  const auto core = [&](const std::string& name) -> ZORSimKnowledgeObject& {
    return host.AddKnowledgeObject(name).Supports("PLMCoreReference").PresentedType("MyPart");
  };
  core("coreBolt").Attribute("V_usage", "3DPart").PrimaryType("PLMCoreReference");
  core("coreOther").Attribute("V_usage", "Mechanical");
  core("coreBlank").Attribute("V_usage", "3DPart ");
  core("coreEmpty").Attribute("V_usage", "");
  core("coreNoUsage");
  host.AddKnowledgeObject("notCore").Supports("Plain").Attribute("V_usage", "3DPart").PresentedType("MyPart");
  host.AddKnowledgeObject("plainObj").Supports("Plain").PresentedType("Plain").PrimaryType("Plain");
  host.AddKnowledgeObject("noPresented").Supports("Plain");
  host.AddKnowledgeObject("bare");
  for (std::size_t i = 0; i < ZORNonExposedTypes().size(); ++i) {
    host.AddKnowledgeObject("nonExposed" + std::to_string(i + 1))
        .Supports(ZORNonExposedTypes()[i])
        .PresentedType("Plain");
  }
  host.AddKnowledgeObject("folderAndMore")
      .Supports(ZORNonExposedTypes().front())
      .Supports(ZORNonExposedTypes().back())
      .PresentedType("Plain");
  host.AddKnowledgeObject("dpxStart").PresentedType("DPXDEC_Start");
  host.AddKnowledgeObject("dpxMiddle").PresentedType("Mid_DPXDEC_Mid");
  host.AddKnowledgeObject("dpxEnd").PresentedType("End_DPXDEC");
  host.AddKnowledgeObject("dpxLower").PresentedType("Dpxdec_Lower");
  host.AddKnowledgeObject("dpxSplit").PresentedType("DPXDE_C");
  core("coreDpx").Attribute("V_usage", "3DPart").PresentedType("DPXDEC_Start");

  host.AddComponent("direct").KnowledgeObject("coreBolt").Identificator("idNav");
  host.AddComponent("navigated").Identificator("idNav");
  host.AddComponent("navTarget").KnowledgeObject("coreBolt");
  host.AddComponent("lonely");
  host.AddComponent("noNav").Identificator("idNoNav");
  host.AddComponent("opaque").Identificator("idOpaque");
  host.AddComponent("opaqueTarget");
  for (const char* object : {"coreOther", "coreBlank", "coreEmpty", "coreNoUsage", "notCore", "plainObj",
                             "noPresented", "bare", "folderAndMore", "dpxStart", "dpxMiddle", "dpxEnd", "dpxLower",
                             "dpxSplit", "coreDpx"}) {
    host.AddComponent(std::string("c_") + object).KnowledgeObject(object).Identificator("idExposed");
  }
  for (std::size_t i = 1; i <= ZORNonExposedTypes().size(); ++i) {
    const std::string object = "nonExposed" + std::to_string(i);
    host.AddComponent("c_" + object).KnowledgeObject(object).Identificator("idExposed");
  }
  host.AddComponent("hiddenPlain").KnowledgeObject("plainObj").Identificator("idHidden");
  host.AddComponent("plainNoId").KnowledgeObject("plainObj");
  host.AddComponent("folderViaNav").Identificator("idFolderNav");
  host.AddComponent("folderTarget").KnowledgeObject("nonExposed1");

  host.AddIdentificator("idNav").NavigationObject("navTarget");
  host.AddIdentificator("idNoNav");
  host.AddIdentificator("idOpaque").NavigationObject("opaqueTarget");
  host.AddIdentificator("idExposed");
  host.AddIdentificator("idHidden").Exposed(false);
  host.AddIdentificator("idFolderNav").NavigationObject("folderTarget");

  host.AddPLMID("P-nav").Identificator("idNav");
  host.AddPLMID("P-none");
  host.AddPLMID("P-noNav").Identificator("idNoNav");
  host.AddPLMID("P-opaque").Identificator("idOpaque");
}

}  // namespace zortest
