// Generated catalogues for the benchmarks, shaped like a real installation.
//
// MakeUserTypeEntries(n) gives n user type entries with keys such as
// Part__Mech.Material.Steel.Finish.Painted.Grade.G17.Type.X and texts such as
// "SteelPart17": a few hundred index keys (name and suffix), some keys with a
// qualifier, one to three attribute pairs, about one key in a hundred carrying
// "AdditionnalPropagation". Keys and texts are unique, and the same n always
// gives the same entries. The writers turn one list of entries into the bytes
// of each format, so that every side of a comparison reads the same content.
// Everything here is plain data, built once per process by the benchmark that
// needs it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zorbench {

struct Entry {
  std::string key;
  std::string text;
};

std::vector<Entry> MakeUserTypeEntries(std::size_t count);
// User type entries with about 500 bytes of text and 12 attribute pairs,
// unique per entry (Part__Mech.Attribute0.Value17....Id.N17.T.X).
std::vector<Entry> MakeLongTextEntries(std::size_t count);
// Late type names (e.g. "LateMechPart17") mapped to user type names.
std::vector<Entry> MakeLateTypeEntries(std::size_t count);
// Type names mapped to aliases with some non-ASCII letters, as translations have.
std::vector<Entry> MakeMessageEntries(std::size_t count);

// key = "text"; one entry a line, after a comment line, as catalogue files are.
std::string WriteRsc(const std::vector<Entry>& entries);
// key = text, one a line, the form an INI parser reads.
std::string WriteIni(const std::vector<Entry>& entries);
// msgid "key" / msgstr "text" pairs, with the header msgfmt needs for UTF-8.
std::string WritePo(const std::vector<Entry>& entries);

}  // namespace zorbench
