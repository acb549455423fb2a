// ZORRscCatalog: reader of resource catalogues (files NAME.rsc).
//
// LoadRscCatalog(name, pathList) looks for name.rsc in every folder of the
// ";"-separated path list (empty items skipped; "\" read as "/" where the system
// separator is "/"), in path-list order. Every folder that holds the file
// contributes: the catalogue's keys are the union of the files' keys, the file
// of the earlier folder wins when several define a key, and keys are listed in
// order of first appearance (folder order, then file order).
//
// Ownership and lifetime: a reader owns what it loaded and releases it when it
// is destroyed or loads again. Nothing is shared between readers.
// Threads: one thread uses a reader at a time; const operations may run
// concurrently on a loaded reader.
#pragma once

#include <vector>

#include "ZORFoundationExport.h"
#include "ZORListValZORString.h"
#include "ZORString.h"

enum class ZORRscSeverity { Error, Warning };

// One finding of the reader, kept with the loaded catalogue for tools to show
// as "file:line:column: message". Lines and columns count from 1.
struct ZORRscDiagnostic {
  ZORString File;
  int Line = 0;
  int Column = 0;
  ZORRscSeverity Severity = ZORRscSeverity::Error;
  ZORString Message;
};

class ZOR_FOUNDATION_API ZORRscCatalog {
 public:
  ZORRscCatalog();
  ~ZORRscCatalog();
  ZORRscCatalog(const ZORRscCatalog&) = delete;
  ZORRscCatalog& operator=(const ZORRscCatalog&) = delete;

  // Returns 1 when at least one folder held a readable name.rsc (even an empty
  // or partly malformed one), 0 otherwise. Replaces what the reader held.
  int LoadRscCatalog(const ZORString& name, const ZORString& pathList);

  // Empties keys, then appends every key once, in order of first appearance.
  // Returns the number of keys.
  int GetCatalogKeys(ZORListValZORString& keys) const;

  // When key exists: sets text to its text and returns a positive value.
  // Otherwise returns 0 and leaves text untouched. options and optionCount are
  // reserved (null and 0).
  int GetCatalogRsc(const ZORString& key, ZORString& text, const void* options = nullptr,
                    int optionCount = 0) const;

  // Releases every catalogue named name that the process holds on behalf of
  // its readers. Readers own their content here, so this only drops shared
  // bookkeeping; it is safe to call for a name that was never loaded.
  static void UnloadRscCatalog(const ZORString& name);

  // What the last load found: problems in the files, in file then position order.
  const std::vector<ZORRscDiagnostic>& GetDiagnostics() const;

 private:
  struct Content;
  Content* content_;
};
