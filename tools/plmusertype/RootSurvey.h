// Roots that hold nothing the library reads: a root that does not exist, or
// one that has neither a catalogue folder (resources/plmusertype) nor a
// message folder (resources/msgcatalog), is almost always a folder named one
// level off (the installation's resources folder, or the folder above the
// installation). Every command that reads catalogues says so on stderr, the
// same way whichever source gave the root (--root, --override,
// ZORInstallPath, ADL_ODT_IN), and names the likely right folder: the nearest
// parent, or the children, that have one of the two folders.
//
// Looks at the file system only (no catalogue is read); the folders are the
// library's own (CatalogueSources.h). What it saw of each root is kept
// (RootSurvey), so that a command that reports on the roots (paths) need not
// look again. Plain functions and values; main thread (it reads the current
// folder).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "ToolEnvironment.h"

namespace plmusertype {

// What the survey saw of one root, a moment before the command ran.
struct SurveyedRoot {
  bool IsFolder = false;
};

struct RootSurvey {
  // One line per root that holds nothing, as RootWarnings gives them.
  std::vector<std::string> Warnings;
  std::unordered_map<std::string, SurveyedRoot> Roots;  // by the root's text

  // What was seen of the root with this text; null when it was not surveyed.
  const SurveyedRoot* Find(const std::string& root) const;
};

RootSurvey SurveyRoots(const std::vector<SearchRoot>& roots);

// One line per root that holds nothing, in search order, without the
// "plmusertype: " prefix; a root named more than once is warned about at its
// first place only.
std::vector<std::string> RootWarnings(const std::vector<SearchRoot>& roots);

}  // namespace plmusertype
