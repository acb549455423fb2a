#include "RootSurvey.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "CatalogueSources.h"
#include "ToolText.h"

namespace plmusertype {

namespace {

namespace fs = std::filesystem;

// How far a suggestion looks: the parents up to three levels, the children one
// level, and no more children than a folder of installations could hold, so
// that a root such as a home folder costs little.
constexpr int kParentLevels = 3;
constexpr std::size_t kChildrenLooked = 512;
constexpr std::size_t kChildrenNamed = 3;

bool IsFolder(const fs::path& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

// Whether the root holds the catalogue folder or the message folder.
bool HoldsResources(const std::string& root) {
  return IsFolder(fs::u8path(MessageFolder(root))) || IsFolder(fs::u8path(CatalogueFolder(root)));
}

// One root, with as few looks as the answer needs.
SurveyedRoot Survey(const std::string& root, bool& holds) {
  SurveyedRoot seen;
#if defined(_WIN32)
  // The system resolves ".." in a path by its text, so that root\..\x may be
  // there when root is not: the root is looked at first, on its own.
  seen.IsFolder = IsFolder(fs::u8path(root));
  holds = seen.IsFolder && HoldsResources(root);
#else
  holds = HoldsResources(root);
  // A folder below the root can only be reached through the root as a folder.
  seen.IsFolder = holds || IsFolder(fs::u8path(root));
#endif
  return seen;
}

// The folder below a root, as the library names it (resources/plmusertype).
std::string Below(const std::string& folder, const std::string& root) {
  std::string below = folder.substr(std::min(folder.size(), root.size()));
  while (!below.empty() && (below.front() == '/' || below.front() == static_cast<char>(fs::path::preferred_separator)))
    below.erase(below.begin());
  return below;
}

// A candidate as the user would type it: relative to the current folder when
// the root was given relative, else absolute.
std::string Spelled(const fs::path& candidate, bool relative) {
  if (relative) {
    std::error_code error;
    const fs::path here = fs::current_path(error);
    if (!error) {
      const fs::path shown = candidate.lexically_relative(here);
      if (!shown.empty()) return shown.u8string();
    }
  }
  return candidate.u8string();
}

std::vector<std::string> Suggestions(const std::string& root) {
  std::error_code error;
  const fs::path given = fs::u8path(root);
  fs::path absolute = fs::absolute(given, error).lexically_normal();
  if (error) return {};
  if (absolute.filename().empty()) absolute = absolute.parent_path();
  const bool relative = given.is_relative();
  // The nearest parent that holds one of the folders.
  fs::path parent = absolute;
  for (int level = 0; level < kParentLevels && parent.has_relative_path(); ++level) {
    parent = parent.parent_path();
    if (HoldsResources(parent.u8string())) return {Spelled(parent, relative)};
  }
  // Else the children that do, by name.
  std::vector<std::string> children;
  if (!IsFolder(absolute)) return children;
  fs::directory_iterator entry(absolute, fs::directory_options::skip_permission_denied, error);
  std::vector<fs::path> folders;
  for (std::size_t looked = 0; !error && entry != fs::directory_iterator() && looked < kChildrenLooked; ++looked) {
    if (entry->is_directory(error) && HoldsResources(entry->path().u8string())) folders.push_back(entry->path());
    entry.increment(error);
  }
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    if (children.size() == kChildrenNamed) break;
    children.push_back(Spelled(folder, relative));
  }
  return children;
}

}  // namespace

const SurveyedRoot* RootSurvey::Find(const std::string& root) const {
  const auto it = Roots.find(root);
  return it == Roots.end() ? nullptr : &it->second;
}

std::vector<std::string> RootWarnings(const std::vector<SearchRoot>& roots) { return SurveyRoots(roots).Warnings; }

RootSurvey SurveyRoots(const std::vector<SearchRoot>& roots) {
  RootSurvey survey;
  std::vector<std::string>& warnings = survey.Warnings;
  int position = 0;
  for (const SearchRoot& root : roots) {
    ++position;
    // A root named again is the same folder: it was warned about at its first place.
    if (survey.Roots.count(root.Text) != 0) continue;
    bool holds = false;
    const bool exists = survey.Roots.emplace(root.Text, Survey(root.Text, holds)).first->second.IsFolder;
    if (exists && holds) continue;
    std::string line = "root " + std::to_string(position) + " \"" + Escaped(root.Text) + "\" (from " + root.Origin + ")";
    if (!exists) {
      line += " is not a folder";
    } else {
      line += " holds neither " + Below(CatalogueFolder(root.Text), root.Text) + " nor " +
              Below(MessageFolder(root.Text), root.Text);
    }
    line += ": nothing is read from it";
    const std::vector<std::string> suggestions = Suggestions(root.Text);
    for (std::size_t i = 0; i < suggestions.size(); ++i) {
      line += (i == 0 ? "; did you mean \"" : i + 1 == suggestions.size() ? " or \"" : ", \"") +
              Escaped(suggestions[i]) + "\"";
    }
    if (!suggestions.empty()) line += "?";
    warnings.push_back(std::move(line));
  }
  return survey;
}

}  // namespace plmusertype
