// How the library reads one user type catalogue key, step by step, and what in
// a key deserves a warning.
//
// Every step comes from the library's own key reader (ZORPLMUserTypeKey: its
// split, its "__" count, its tail steps and the parts it keeps) and the index
// key from its registration; what is derived here only names the pieces that
// those steps leave over (the dropped and the ignored segment, the attribute
// parts that lost "Type"). Plain functions; any thread.
#pragma once

#include <string>
#include <vector>

namespace plmusertype {

struct KeyReading {
  std::string Key;
  bool HasDot = false;  // false: no part of the key is read
  std::string Head;
  std::string Tail;
  int SeparatorCount = 0;  // positions in the head where "__" begins
  std::string Qualifier;
  std::string Name;
  std::string Suffix;
  bool TailRead = false;    // the tail is not empty and holds a "."
  std::string WorkingCopy;  // the tail without "Type"
  std::string Discarded;    // removed at its own place
  std::string Paired;       // what the pairing reads
  std::vector<std::string> Attributes;
  bool HasDropped = false;
  std::string Dropped;  // a segment left without a partner
  std::string Ignored;  // the last segment
  bool Marker = false;  // "AdditionnalPropagation" in the key
  std::string IndexKey;
};

KeyReading ReadKey(const std::string& key);

// A warning about a key: its stable code (for scripts) and its text.
struct KeyWarning {
  std::string Code;
  std::string Text;
};

// Warnings about a key, in the order of the reading: no "." (key-no-dot), no
// name (head-no-name) or three and more "__" (head-many-separators), a dropped
// segment (segment-dropped), "Type" removed from an attribute name or value
// (type-removed), a discarded part that also stands earlier in the tail
// (discarded-earlier).
std::vector<KeyWarning> KeyWarnings(const KeyReading& reading);

}  // namespace plmusertype
