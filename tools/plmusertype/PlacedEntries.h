// The entries of a loaded catalogue together with where each one stands: the
// walk that the messages listing and the late type check both make. Plain
// function; any thread that may read the catalogue.
#pragma once

#include <vector>

#include "ZORRscCatalog.h"
#include "ZORString.h"

namespace plmusertype {

struct PlacedEntry {
  ZORString Key;
  ZORString Text;
  ZORString File;
  int Line = 0;
};

// Every key of reader, in the reader's key order, with its text and the file
// and line of the definition in force; a key without a text or an origin is
// left out.
std::vector<PlacedEntry> PlacedEntries(const ZORRscCatalog& reader);

}  // namespace plmusertype
