// Exposure of components (the host's answer and the six fixed non-exposed
// types, switched off by "Exposed_No_Hardcoding") and the DPXDEC
// classification.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ZORPLMUserTypeServices.h"
#include "ZORServicesTest.h"
#include "ZORTestEnv.h"

namespace {

using zortest::ScopedEnv;
using zortest::ServicesTest;
using Strings = std::vector<std::string>;

constexpr const char* kNoHardcoding = "Exposed_No_Hardcoding";

// --- IsExposed ---------------------------------------------------------------------

struct ExposureCase {
  const char* component;
  std::optional<std::string> noHardcoding;  // the variable's value, or unset
  unsigned char exposed;
  bool hostAsked;  // the component has an identificator
  bool resolves;   // the component leads to a knowledge object
};

void PrintTo(const ExposureCase& c, std::ostream* out) {
  *out << c.component << (c.noHardcoding ? " with " + std::string(kNoHardcoding) + "=\"" + *c.noHardcoding + "\"" : "");
}

class Exposure : public ServicesTest, public ::testing::WithParamInterface<ExposureCase> {};

TEST_P(Exposure, HostAnswerThenTheFixedListUnlessSwitchedOff) {
  const ExposureCase& c = GetParam();
  const ScopedEnv variable(kNoHardcoding, c.noHardcoding);
  unsigned char exposed = 7;
  EXPECT_EQ(ZORPLMUserTypeServices::IsExposed(host.Component(c.component), exposed), S_OK);
  EXPECT_EQ(exposed, c.exposed);
  EXPECT_EQ(host.CallCount("IsExposed"), c.hostAsked ? 1 : 0);
  // With the variable set no fixed type is even looked up.
  EXPECT_EQ(FirstArguments("RetrieveKnowledgeType"),
            c.noHardcoding || !c.resolves ? Strings{} : zortest::ZORNonExposedTypes());
}

INSTANTIATE_TEST_SUITE_P(
    Components, Exposure,
    ::testing::Values(
        ExposureCase{"c_nonExposed1", std::nullopt, 0, true, true},  // XANFLD_FolderInstance
        ExposureCase{"c_nonExposed1", std::string(""), 1, true, true},
        ExposureCase{"c_nonExposed1", std::string("0"), 1, true, true},
        ExposureCase{"c_nonExposed2", std::nullopt, 0, true, true},
        ExposureCase{"c_nonExposed3", std::nullopt, 0, true, true},
        ExposureCase{"c_nonExposed4", std::nullopt, 0, true, true},
        ExposureCase{"c_nonExposed5", std::nullopt, 0, true, true},
        ExposureCase{"c_nonExposed6", std::nullopt, 0, true, true},
        ExposureCase{"c_folderAndMore", std::nullopt, 0, true, true},
        ExposureCase{"folderViaNav", std::nullopt, 0, true, true},
        ExposureCase{"folderViaNav", std::string(""), 1, true, true},
        ExposureCase{"c_plainObj", std::nullopt, 1, true, true},
        ExposureCase{"hiddenPlain", std::nullopt, 0, true, true},
        ExposureCase{"hiddenPlain", std::string(""), 0, true, true},
        ExposureCase{"plainNoId", std::nullopt, 1, false, true},
        ExposureCase{"plainNoId", std::string("yes"), 1, false, true},
        ExposureCase{"lonely", std::nullopt, 1, false, false}));

TEST_F(ServicesTest, EveryFixedTypeIsTestedInOrderAlsoAfterAMatch) {
  const ScopedEnv variable(kNoHardcoding, std::nullopt);
  unsigned char exposed = 1;
  ZORPLMUserTypeServices::IsExposed(host.Component("c_folderAndMore"), exposed);
  std::vector<ZORSimCall> expected;
  for (const std::string& name : zortest::ZORNonExposedTypes()) {
    expected.push_back({"DoesObjectSupportsType", {"folderAndMore", name}});
  }
  EXPECT_EQ(host.Calls("DoesObjectSupportsType"), expected);
}

TEST_F(ServicesTest, NullComponentFailsWithExposedSetToTrue) {
  unsigned char exposed = 0;
  EXPECT_EQ(ZORPLMUserTypeServices::IsExposed(nullptr, exposed), E_FAIL);
  EXPECT_EQ(exposed, 1);
  EXPECT_EQ(host.Calls(), std::vector<ZORSimCall>{});
}

TEST_F(ServicesTest, HostFailuresAreNotReported) {
  const ScopedEnv variable(kNoHardcoding, std::nullopt);
  unsigned char exposed = 0;
  host.Fail("IsExposed", E_INVALIDARG);
  EXPECT_EQ(ZORPLMUserTypeServices::IsExposed(host.Component("hiddenPlain"), exposed), S_OK);
  EXPECT_EQ(exposed, 1);  // the host wrote nothing

  host.ClearInjections();
  host.WriteAndReturn("IsExposed", E_FAIL);
  EXPECT_EQ(ZORPLMUserTypeServices::IsExposed(host.Component("hiddenPlain"), exposed), S_OK);
  EXPECT_EQ(exposed, 0);  // what the host wrote stands

  // An identificator handed out along with a failure is still used (and given back).
  host.ClearInjections();
  host.WriteAndReturn("GetIdentificator", E_FAIL);
  EXPECT_EQ(ZORPLMUserTypeServices::IsExposed(host.Component("hiddenPlain"), exposed), S_OK);
  EXPECT_EQ(exposed, 0);
}

TEST_F(ServicesTest, TheVariableIsReadAtEveryCall) {
  ZORIPLMComponent* const folder = host.Component("c_nonExposed1");
  unsigned char exposed = 0;
  {
    const ScopedEnv variable(kNoHardcoding, std::string(""));
    ZORPLMUserTypeServices::IsExposed(folder, exposed);
    EXPECT_EQ(exposed, 1);
  }
  {
    const ScopedEnv variable(kNoHardcoding, std::nullopt);
    ZORPLMUserTypeServices::IsExposed(folder, exposed);
    EXPECT_EQ(exposed, 0);
  }
  {
    const ScopedEnv variable(kNoHardcoding, std::string("1"));
    ZORPLMUserTypeServices::IsExposed(folder, exposed);
    EXPECT_EQ(exposed, 1);
  }
}

// --- IsDPXDEC ------------------------------------------------------------------------

struct ClassificationCase {
  const char* component;  // "" for a null pointer
  unsigned char dpxdec;
};

void PrintTo(const ClassificationCase& c, std::ostream* out) { *out << '"' << c.component << '"'; }

class Classification : public ServicesTest, public ::testing::WithParamInterface<ClassificationCase> {};

TEST_P(Classification, LooksForDPXDECInTheHostsPresentedTypeName) {
  const ClassificationCase& c = GetParam();
  ZORIPLMComponent* const component = *c.component != '\0' ? host.Component(c.component) : nullptr;
  EXPECT_EQ(ZORPLMUserTypeServices::IsDPXDEC(component), c.dpxdec);
  // The host's own presentation service, not the library's: no "3DPart" rule.
  EXPECT_EQ(host.CallCount("GetValueAsString"), 0);
  EXPECT_EQ(host.CallCount("RetrieveKnowledgeType"), 0);
}

INSTANTIATE_TEST_SUITE_P(Components, Classification,
                         ::testing::Values(ClassificationCase{"c_dpxStart", 1}, ClassificationCase{"c_dpxMiddle", 1},
                                           ClassificationCase{"c_dpxEnd", 1}, ClassificationCase{"c_dpxLower", 0},
                                           ClassificationCase{"c_dpxSplit", 0}, ClassificationCase{"c_coreDpx", 1},
                                           ClassificationCase{"direct", 0},  // MyPart, not 3DPart
                                           ClassificationCase{"c_noPresented", 0}, ClassificationCase{"lonely", 0},
                                           ClassificationCase{"opaque", 0}, ClassificationCase{"", 0}));

TEST_F(ServicesTest, ClassificationOfADirectComponentAsksForNoIdentificator) {
  EXPECT_EQ(ZORPLMUserTypeServices::IsDPXDEC(host.Component("c_dpxMiddle")), 1);
  EXPECT_EQ(host.CallCount("GetIdentificator"), 0);
  EXPECT_EQ(host.CallCount("CreatePLMObj"), 0);
}

}  // namespace
