// diff reads an installation side one section and one language at a time,
// and a snapshot file whole: both must give the same changes, whatever the
// languages each side has (a language on one side only, a chain that falls
// back from de_AT to de, the untranslated messages alone).
#include "ToolTest.h"

namespace zortest {
namespace {

class ToolDiffSidesTest : public ToolTest {
 protected:
  void Write(const std::string& root, const std::string& language, const std::string& text) const {
    tree_.Write(root + "/resources/msgcatalog/" + (language.empty() ? "" : language + "/") + "PLMUserType.msg", text);
  }
  std::string Snapshot(const std::string& root, const std::string& file) const {
    const ToolRun run = Run({"snapshot", "--root", root});
    EXPECT_EQ(run.Status, 0) << run.Err;
    tree_.Write(file, run.Out);
    return file;
  }
};

TEST_F(ToolDiffSidesTest, InstallationsAndTheirSnapshotsGiveTheSameChanges) {
  const std::string rsc = "resources/plmusertype/PLMUserType.rsc";
  tree_.Write("old/" + rsc, "P__M.Material.Steel.Type.X = \"A\";\nP__M.Material.Iron.Type.X = \"B\";\n");
  tree_.Write("new/" + rsc, "P__M.Material.Steel.Type.X = \"A\";\nP__M.Material.Iron.Type.X = \"B\";\n");
  tree_.Write("old/resources/plmusertype/PLMLateTypeToUserType.rsc", "L1 = \"A\";\n");
  tree_.Write("new/resources/plmusertype/PLMLateTypeToUserType.rsc", "L1 = \"B\";\n");
  Write("old", "", "A = \"plain A\";\nB = \"plain B\";\n");
  Write("new", "", "A = \"plain A\";\n");
  // de_AT on the old side only: its users fall back to de on the new side.
  Write("old", "de_AT", "A = \"AT A\";\n");
  Write("old", "de", "A = \"de A\";\nB = \"de B\";\n");
  Write("new", "de", "A = \"de A\";\n");
  // fr on the new side only.
  Write("new", "fr", "B = \"fr B\";\n");

  const nlohmann::json fromRoots = RunJson({"diff", "--old-root", "old", "--new-root", "new"}, 1);
  const std::string oldFile = Snapshot("old", "old.json");
  const std::string newFile = Snapshot("new", "new.json");
  const nlohmann::json fromFiles = RunJson({"diff", oldFile, newFile}, 1);
  const nlohmann::json mixed = RunJson({"diff", oldFile, "--new-root", "new"}, 1);
  EXPECT_EQ(fromRoots["changes"], fromFiles["changes"]) << fromRoots.dump(2) << fromFiles.dump(2);
  EXPECT_EQ(fromRoots["changes"], mixed["changes"]);

  std::vector<std::string> seen;
  for (const auto& change : fromRoots["changes"]) {
    seen.push_back(change["group"].get<std::string>() + "|" + change["change"].get<std::string>() + "|" +
                   change["name"].get<std::string>() + "|" +
                   (change["language"].is_null() ? "-" : change["language"].get<std::string>()) + "|" +
                   (change["detail"].is_null() ? "-" : change["detail"].get<std::string>()));
  }
  for (const char* expected : {"late type|remapped|L1|-|-", "alias|removed|B||-", "alias|removed|A|de_AT|-",
                               "alias|falls back|A|de_AT|de_AT -> de", "alias|added|B|fr|-",
                               "alias|falls back|B|de|de -> name itself"}) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end()) << expected << "\n" << fromRoots.dump(2);
  }
}

// The comparisons of user types hold each side's attributes in a compact
// form: every kind of attribute change, empty values and texts, and texts
// that are not plain ASCII must come out alike from both kinds of side.
TEST_F(ToolDiffSidesTest, AttributeChangesAndEmptyTextsAreAlikeFromBothSides) {
  const std::string rsc = "resources/plmusertype/PLMUserType.rsc";
  tree_.Write("old/" + rsc,
              "P__M.Material.C1.Finish.Gloss.Type.X = \"Changed\";\n"
              "P__M.Material.R1.Finish.Gloss.Type.X = \"Reordered\";\n"
              "P__M.Material.A1.Type.X = \"Added\";\n"
              "P__M.Material.D1.Finish.Gloss.Type.X = \"Removed\";\n"
              "P__M.Material.Stahl\xC3\xA9.Type.X = \"Same\";\n"
              "P__M.Material.Iron.Type.X = \"Gone\";\n");
  tree_.Write("new/" + rsc,
              "P__M.Material.C1.Finish.Matt.Type.X = \"Changed\";\n"
              "P__M.Finish.Gloss.Material.R1.Type.X = \"Reordered\";\n"
              "P__M.Material.A1.Coat.Red.Type.X = \"Added\";\n"
              "P__M.Material.D1.Type.X = \"Removed\";\n"
              "P__M.Material.Stahl\xC3\xA9.Type.X = \"Same\";\n"
              "Q__N.Material.Iron.Type.X = \"New\";\n");
  Write("old", "", "Changed = \"\";\nSame = \"gleich \xC3\xA9\";\n");
  Write("new", "", "Changed = \"now said\";\nSame = \"\";\n");

  const nlohmann::json fromRoots = RunJson({"diff", "--old-root", "old", "--new-root", "new"}, 1);
  const nlohmann::json fromFiles = RunJson({"diff", Snapshot("old", "old.json"), Snapshot("new", "new.json")}, 1);
  EXPECT_EQ(fromRoots["changes"], fromFiles["changes"]) << fromRoots.dump(2) << fromFiles.dump(2);
  std::vector<std::string> seen;
  for (const auto& change : fromFiles["changes"]) {
    seen.push_back(change["change"].get<std::string>() + "|" + change["name"].get<std::string>());
  }
  for (const char* expected : {"attribute changed|Changed", "attributes reordered|Reordered", "attribute added|Added",
                               "attribute removed|Removed", "removed|Gone", "added|New", "changed|Changed",
                               "changed|Same"}) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end()) << expected << "\n" << fromFiles.dump(2);
  }
  EXPECT_EQ(std::find(seen.begin(), seen.end(), "attribute changed|Same"), seen.end());
}

}  // namespace
}  // namespace zortest
