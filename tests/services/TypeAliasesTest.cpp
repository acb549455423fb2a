// Aliases and icons of type names through the two-step type lookup, and the
// user type identifier, icon name and alias of components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZORPLMUserTypeServices.h"
#include "ZORServicesTest.h"

namespace {

using zortest::Fail;
using zortest::Injections;
using zortest::WriteAndReturn;
using zortest::WriteNothing;
using zortest::ServicesTest;
using Strings = std::vector<std::string>;

// --- GetAlias ----------------------------------------------------------------------

struct AliasCase {
  const char* label;
  const char* type;
  Injections injections;
  const char* alias;  // "before": the caller's text stayed
  HRESULT result;
  // True when the first lookup returned a failure or left the type null. A type that arrives with
  // a success code ends the search, even an unusual code such as 7.
  bool specializationAsked;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// AliasCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const AliasCase& c, std::ostream* out) { *out << c.label; }

// Each case gets a new fixture, and so its own host, injections and call log, and it passes
// through the reference check in TearDown.
class TypeAlias : public ServicesTest, public ::testing::WithParamInterface<AliasCase> {};

TEST_P(TypeAlias, ComesFromTheFirstLookupThatFindsATypeWithItsCode) {
  const AliasCase& c = GetParam();
  Inject(c.injections);
  ZORUnicodeString alias("before");
  EXPECT_EQ(ZORPLMUserTypeServices::GetAlias(c.type, alias), c.result);
  EXPECT_EQ(alias, c.alias);
  // Comparing whole lists also pins the number of calls: the knowledge lookup runs exactly once,
  // and the specialization lookup once or not at all.
  EXPECT_EQ(FirstArguments("RetrieveKnowledgeType"), Strings{c.type});
  EXPECT_EQ(FirstArguments("RetrieveSpecializationType"), c.specializationAsked ? Strings{c.type} : Strings{});
}

TEST_P(TypeAlias, TheFourArgumentFormAnswersTheSame) {
  const AliasCase& c = GetParam();
  Inject(c.injections);
  // Neither the classification nor the context may change the answer. The injections are set once
  // before the loops, so they have to stay in force for all eight calls.
  for (const ZORPLMTypeId_Classification classification :
       {ZORPLMTypeId_Unclassified, ZORPLMTypeId_Modeler, ZORPLMTypeId_Customization, ZORPLMTypeId_Specialization}) {
    for (const char* context : {"", "anything"}) {
      // Declared inside the loop so that each call starts from "before". Otherwise a call that
      // wrote nothing would pass with the text of the previous one.
      ZORUnicodeString alias("before");
      EXPECT_EQ(ZORPLMUserTypeServices::GetAlias(c.type, alias, classification, context), c.result);
      EXPECT_EQ(alias, c.alias);
    }
  }
}

// The result is the code of the last lookup made, whether or not a type was found. "Unknown" with
// a specialization lookup that answers 0 therefore gives S_OK and leaves "before", while
// "NoDisplay" gives S_OK and overwrites the text with an empty one.
INSTANTIATE_TEST_SUITE_P(
    Lookups, TypeAlias,
    ::testing::Values(
        AliasCase{"knowledge type", "PLMCoreReference", {}, "Reference", S_OK, false},
        AliasCase{"knowledge type, host code 7", "PLMCoreReference",
                  {WriteAndReturn("RetrieveKnowledgeType", 7)}, "Reference", 7, false},
        AliasCase{"empty display name", "NoDisplay", {}, "", S_OK, false},
        AliasCase{"specialization type", "MyPart", {}, "My part", S_OK, true},
        AliasCase{"specialization type, host code 3", "MyPart",
                  {WriteAndReturn("RetrieveSpecializationType", 3)}, "My part", 3, true},
        // A failing knowledge lookup that wrote a type: the specialization
        // lookup runs anyway, fails and leaves the type; its code is the result.
        AliasCase{"knowledge type written with a failure", "PLMCoreReference",
                  {WriteAndReturn("RetrieveKnowledgeType", E_FAIL)}, "Reference", E_FAIL, true},
        AliasCase{"knowledge lookup succeeds without a type", "PLMCoreReference",
                  {WriteNothing("RetrieveKnowledgeType")}, "before", E_FAIL, true},
        AliasCase{"unknown name", "Unknown", {}, "before", E_FAIL, true},
        AliasCase{"unknown name, specialization lookup answers 0", "Unknown",
                  {WriteNothing("RetrieveSpecializationType")}, "before", S_OK, true},
        AliasCase{"unknown name, specialization lookup answers 2", "Unknown",
                  {Fail("RetrieveSpecializationType", 2)}, "before", 2, true}));

// --- GetIcon ---------------------------------------------------------------------------

struct IconCase {
  const char* label;
  const char* type;
  Injections injections;
  const char* icon;  // "before": the caller's text stayed
  HRESULT result;
  // False when neither lookup yields a type; the result is then the code of the last lookup.
  bool iconAsked;
};

void PrintTo(const IconCase& c, std::ostream* out) { *out << c.label; }

class TypeIcon : public ServicesTest, public ::testing::WithParamInterface<IconCase> {};

// Once a type is found, the code of the lookup is dropped: 5 from the knowledge lookup becomes
// S_OK because the icon service succeeds.
TEST_P(TypeIcon, IsAssignedForEveryFoundTypeWithTheIconServicesCode) {
  const IconCase& c = GetParam();
  Inject(c.injections);
  ZORString icon("before");
  EXPECT_EQ(ZORPLMUserTypeServices::GetIcon(c.type, icon), c.result);
  EXPECT_EQ(icon, c.icon);
  std::vector<ZORSimCall> iconCalls;
  // The comparison covers the arguments and the number of calls, so a second icon request for the
  // same type would fail the case too.
  if (c.iconAsked) iconCalls.push_back({"GetIconName", {c.type, "1"}});
  EXPECT_EQ(host.Calls("GetIconName"), iconCalls);
}

// The caller's text is replaced even when the icon service fails: "Plain" has no icon, so the
// result is E_FAIL and the text becomes empty instead of staying "before".
INSTANTIATE_TEST_SUITE_P(
    Lookups, TypeIcon,
    ::testing::Values(
        IconCase{"knowledge type", "PLMCoreReference", {}, "I_Ref", S_OK, true},
        IconCase{"specialization type", "MyPart", {}, "I_MyPart", S_OK, true},
        IconCase{"the icon code replaces the lookup's", "PLMCoreReference",
                 {WriteAndReturn("RetrieveKnowledgeType", 5)}, "I_Ref", S_OK, true},
        IconCase{"type without an icon", "Plain", {}, "", E_FAIL, true},
        IconCase{"icon written with a failure", "PLMCoreReference", {WriteAndReturn("GetIconName", E_FAIL)},
                 "I_Ref", E_FAIL, true},
        IconCase{"icon with host code 2", "PLMCoreReference", {WriteAndReturn("GetIconName", 2)}, "I_Ref", 2, true},
        IconCase{"unknown name", "Unknown", {}, "before", E_FAIL, false},
        IconCase{"unknown name, specialization lookup answers 0", "Unknown",
                 {WriteNothing("RetrieveSpecializationType")}, "before", S_OK, false}));

// --- Components ------------------------------------------------------------------------

struct ComponentCase {
  const char* component;  // "" for a null pointer
  Injections injections;
  HRESULT result;          // of all three operations when no lookup follows
  const char* userTypeId;  // "before": untouched, and no alias or icon lookup is made
  const char* icon;
  // Like the other icon and user name fields, read only when userTypeId is not "before"; in the
  // remaining rows these values are fillers.
  HRESULT iconResult;
  const char* userName;
  HRESULT userNameResult;
};

// The suffix tells the plain "c_plainObj" row from the injected ones, but the two injected rows
// print alike.
void PrintTo(const ComponentCase& c, std::ostream* out) {
  *out << '"' << c.component << '"' << (c.injections.empty() ? "" : " with injections");
}

class ComponentUserType : public ServicesTest, public ::testing::WithParamInterface<ComponentCase> {
 protected:
  ZORIPLMComponent* Component() const {
    return *GetParam().component != '\0' ? host.Component(GetParam().component) : nullptr;
  }
  // Without a user type identifier neither the icon nor the alias is looked up.
  void ExpectNoLookupOfTheIdentifier() {
    if (std::string(GetParam().userTypeId) != "before") return;
    // Finding the presented type may itself look up PLMCoreReference, so that name is tolerated,
    // as is no lookup at all.
    for (const std::string& name : FirstArguments("RetrieveKnowledgeType")) EXPECT_EQ(name, "PLMCoreReference");
    EXPECT_EQ(host.CallCount("RetrieveSpecializationType"), 0);
    EXPECT_EQ(host.CallCount("GetIconName"), 0);
  }
};

TEST_P(ComponentUserType, IdentifierIconAndAliasFollowThePresentedType) {
  const ComponentCase& c = GetParam();
  Inject(c.injections);
  // Decides which expectations apply below: with an identifier the icon and user name have their
  // own codes, without one all three operations return c.result.
  const bool found = std::string(c.userTypeId) != "before";

  ZORString userTypeId("before");
  EXPECT_EQ(ZORPLMUserTypeServices::GetUserTypeId(Component(), userTypeId), c.result);
  EXPECT_EQ(userTypeId, c.userTypeId);

  // Restarts the call log so that the check below sees the calls of GetIconName alone. The
  // injections must survive this, because the rows expect them to act on all three operations.
  host.ClearCalls();
  ZORString icon("before");
  EXPECT_EQ(ZORPLMUserTypeServices::GetIconName(Component(), icon), found ? c.iconResult : c.result);
  EXPECT_EQ(icon, found ? c.icon : "before");
  ExpectNoLookupOfTheIdentifier();

  host.ClearCalls();
  ZORUnicodeString userName("before");
  EXPECT_EQ(ZORPLMUserTypeServices::GetUserNameW(Component(), userName), found ? c.userNameResult : c.result);
  EXPECT_EQ(userName, found ? c.userName : "before");
  ExpectNoLookupOfTheIdentifier();
}

// The host presents coreBolt as MyPart, but it supports PLMCoreReference and its V_usage is
// "3DPart", so "direct" yields 3DPart; "navigated" reaches the same object through idNav.
// "c_notCore" has the same V_usage but supports Plain, so MyPart stays. A component without a
// presented type is no error: S_OK, with the text untouched.
INSTANTIATE_TEST_SUITE_P(
    Components, ComponentUserType,
    ::testing::Values(
        // coreBolt, presented as 3DPart by the rule.
        ComponentCase{"direct", {}, S_OK, "3DPart", "I_3DPart", S_OK, "3D Part", S_OK},
        ComponentCase{"navigated", {}, S_OK, "3DPart", "I_3DPart", S_OK, "3D Part", S_OK},
        // The specialization type the host presents.
        ComponentCase{"c_notCore", {}, S_OK, "MyPart", "I_MyPart", S_OK, "My part", S_OK},
        ComponentCase{"c_plainObj", {}, S_OK, "Plain", "", E_FAIL, "Plain display", S_OK},
        ComponentCase{"c_plainObj", {WriteAndReturn("RetrieveKnowledgeType", 4)}, S_OK, "Plain", "", E_FAIL,
                      "Plain display", 4},
        ComponentCase{"c_noPresented", {}, S_OK, "before", "", S_OK, "", S_OK},
        ComponentCase{"c_plainObj", {WriteNothing("GetObjectTypeToPresentInUI")}, S_OK, "before", "", S_OK, "", S_OK},
        ComponentCase{"lonely", {}, S_OK, "before", "", S_OK, "", S_OK},
        ComponentCase{"", {}, E_INVALIDARG, "before", "", S_OK, "", S_OK}));

TEST_F(ServicesTest, NullComponentAsksTheHostNothing) {
  ZORString text("before");
  ZORUnicodeString name("before");
  EXPECT_EQ(ZORPLMUserTypeServices::GetUserTypeId(nullptr, text), E_INVALIDARG);
  EXPECT_EQ(ZORPLMUserTypeServices::GetIconName(nullptr, text), E_INVALIDARG);
  EXPECT_EQ(ZORPLMUserTypeServices::GetUserNameW(nullptr, name), E_INVALIDARG);
  // The whole log is compared, not just the type lookups, so the null test has to come before the
  // first host call in all three operations.
  EXPECT_EQ(host.Calls(), std::vector<ZORSimCall>{});
}

}  // namespace
