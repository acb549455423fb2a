// A temporary installation for one benchmark: one root whose
// resources/plmusertype and resources/msgcatalog folders receive generated
// catalogues. Use() points "ZORInstallPath" at it, unsets "ADL_ODT_IN" and
// empties the library's process-wide search path cache, as a freshly loaded
// library would find it; several installations (one per size) may exist, the
// one last used is the one the library sees. The tree is removed when it goes.
//
// Installations are made once per catalogue size and kept by the benchmark
// for the whole run (see Cached below), so generating files is never timed.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZORBenchCatalogue.h"
#include "ZORTestEnv.h"
#include "ZORTestTree.h"

namespace zorbench {

class Installation {
 public:
  Installation() { tree_.MakeFolder("root"); }

  void Use() const;

  // Writes the file under root/relative and returns its native path.
  std::string Write(const std::string& relative, const std::string& bytes) const {
    tree_.Write("root/" + relative, bytes);
    return tree_.Native("root/" + relative);
  }
  std::string UserTypeFile(const std::string& bytes) const {
    return Write("resources/plmusertype/PLMUserType.rsc", bytes);
  }
  // A folder of the tree outside the installation, for the peers' own files.
  std::string Scratch(const std::string& relative) const {
    tree_.MakeFolder("scratch/" + relative);
    return tree_.Native("scratch/" + relative);
  }
  // Writes the file under the scratch folder and returns its native path.
  std::string WriteScratch(const std::string& relative, const std::string& bytes) const {
    tree_.Write("scratch/" + relative, bytes);
    return tree_.Native("scratch/" + relative);
  }
  std::string PluginFolder() const { return tree_.Native("root/resources/plmusertype"); }

 private:
  zortest::TempTree tree_;
};

// Sizes of the catalogues. In a brief run the 100,000-entry cases are left
// out, so that every binary ends in a few seconds. A run is brief with
// ZOR_BENCH_BRIEF=1 in the environment, or when the command line asks for
// --benchmark_min_time below 0.1 s (as CI's brief run does): NoteCommandLine
// reads it, before benchmark::Initialize.
void NoteCommandLine(int argc, char** argv);
std::vector<std::size_t> CatalogueSizes();
bool BriefRun();

// One object per key, made on first use and kept until the process ends.
template <class T>
T& Cached(std::size_t key, const std::function<std::unique_ptr<T>()>& make) {
  static std::map<std::size_t, std::unique_ptr<T>> items;
  auto& slot = items[key];
  if (!slot) slot = make();
  return *slot;
}

}  // namespace zorbench
