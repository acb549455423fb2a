// What a loaded module dictionary holds, read the way FindEntryByUserType
// scans it (index keys in insertion order, then list order), for benchmarks
// that check their load and pick records at known places of the scan.
#pragma once

#include <cstddef>
#include <string>

#include "ZORPLMUserTypeDictionary.h"

namespace zorbench {

// Records (null slots not counted) in every entry list of the index.
std::size_t CountRecords(const ZORPLMUserTypeDictionary& dictionary);
// User type text of the record at 0-based position in scan order; empty past the end.
std::string UserTypeAt(const ZORPLMUserTypeDictionary& dictionary, std::size_t position);

}  // namespace zorbench
