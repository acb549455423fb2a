// What the library's own loads found of each catalogue and message file of an
// installation, so that paths tells every file's state from one read of it.
//
// Each load reads one file name from a list of folders with the library's
// reader, exactly as the library reads it (the same folders, in the same
// order, so that a file reached twice is skipped as the library skips it).
// From its files read and its diagnostics every folder's file gets the state
// that a reader of that folder alone would give (Probe): found (also when the
// load skipped it as one read already), unreadable with the reader's words,
// or not found. Where a load cannot tell (it was to be tried again later, so
// it kept nothing, or it named a file by a path that none of its folders
// gives), its files are left to a probe of their own, so the answers never
// depend on how the load went. Every "same-file" finding is kept by path
// whatever the load's outcome.
//
// A file that the caller knows cannot be opened (its folder is absent, or the
// listing of the folder above shows no such name) is not given to the reader:
// it is "not found", as the reader would say, without a look at the file
// system, and kept nowhere: State is told so again. Only a short path is taken
// as known so, since a long one may be refused as too long instead.
//
// Plain value; main thread (the reader looks at the file system). Memory that
// runs out, in a load or here, is thrown as std::bad_alloc.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "MessageCatalogues.h"
#include "ToolEnvironment.h"
#include "ZORListValZORString.h"
#include "ZORRscCatalog.h"
#include "ZORString.h"

namespace plmusertype {

class ReadFiles {
 public:
  // The catalogue name (name.rsc) from the library's path list of roots.
  // folders, when not empty, has each root's CatalogueFolder; knownMissing,
  // when not empty, one flag per root: true when its catalogue folder is not
  // there.
  void LoadCatalogue(const std::string& name, const std::vector<SearchRoot>& roots,
                     const std::vector<std::string>& folders = {}, const std::vector<bool>& knownMissing = {});
  // fileName from every folder of folders; knownMissing, when not empty, has
  // one flag per folder: true when the folder cannot hold the file.
  void LoadFromFolders(const std::string& fileName, const ZORListValZORString& folders,
                       const std::vector<bool>& knownMissing = {});

  // The state of folder's fileName: as the loads found it, else as Probe finds
  // it; knownMissing as it was given to the load that read the folder.
  FileProbe State(const std::string& folder, const std::string& fileName, bool knownMissing = false) const;
  // The reader's words when a load skipped the file at path as one it read
  // already; null otherwise.
  const std::string* SameFile(const std::string& path) const;

 private:
  struct Found {
    FileProbe::State Result = FileProbe::State::Missing;
    std::string Problem;
  };
  using States = std::unordered_map<std::string, Found>;

  // Notes what reader's last load found of the files at expected.
  void Note(const ZORRscCatalog& reader, States expected);

  States states_;
  std::unordered_map<std::string, std::string> sameFiles_;
};

// A path with "/" for every separator, to compare the tool's paths with the
// reader's.
std::string Comparable(std::string path);

}  // namespace plmusertype
