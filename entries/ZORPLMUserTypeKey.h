// ZORPLMUserTypeKey: reads one user type catalogue key into its parts.
//
// A key is head "." tail, split at its first ".". The head is Name "__" Suffix
// or Qualifier "__" Name "__" Suffix (every position where "__" begins counts,
// so three underscores in a row count twice); any other count yields no head
// part. The tail, once every "Type" is removed from it, is a list of segments:
// the last one is ignored, the second-to-last discarded (removed where it
// stands, together with the "." in front of it), and the ones before are read
// two by two as attribute items "name.value". Parts keep their text
// exactly. Parsing happens in the constructor, through the one reading of the
// syntax (ReadParts), and cannot fail: what cannot be read stays empty
// (memory running out throws std::bad_alloc, as everywhere in the entries
// layer). A short-lived local object; it holds no shared state.
#pragma once

#include <string>
#include <string_view>

#include "ZORListValZORString.h"
#include "ZORString.h"

class ZORPLMUserTypeKey {
 public:
  explicit ZORPLMUserTypeKey(ZORString key);
  ~ZORPLMUserTypeKey();

  // head = Key[0, p), tail = Key[p+1, end) for the first "." at p; without a
  // "." both are left as the caller passed them.
  void Split(ZORString& head, ZORString& tail) const;
  void Parse(ZORString head, ZORString tail);

  void GetQualifier(ZORString& out) const { out = Qualifier; }
  void GetName(ZORString& out) const { out = Name; }
  void GetSuffix(ZORString& out) const { out = Suffix; }
  // Empties out, then appends a copy of every item in order.
  void GetAttributes(ZORListValZORString& out) const;
  // The parts of a key as views of its bytes, read by the same rules without
  // building a string: for the registration, which reads every key of a
  // catalogue once. Items holds the attribute items one after the other with a
  // "." between them (each item holds exactly one "."; empty when there is
  // none); it views key, or scratch when the tail held "Type" (scratch is
  // reused from one key to the next). The views are valid as long as key and
  // scratch are unchanged.
  struct PartViews {
    std::string_view Qualifier;
    std::string_view Name;
    std::string_view Suffix;
    std::string_view Items;
  };
  static void ReadParts(std::string_view key, std::string& scratch, PartViews& parts);
  // Appends the items of an Items text (PartViews::Items) to out, in order.
  static void SplitItems(std::string_view items, ZORListValZORString& out);

  // The steps of the tail reading, for tools that explain a key; the items
  // (when asked for) are those of ReadParts.
  struct TailSteps {
    ZORString WorkingCopy;  // the tail without "Type"
    ZORString Discarded;    // the discarded part, removed at its own place
    ZORString Paired;       // what the pairing reads
  };
  static TailSteps ReadTail(const ZORString& tail, ZORListValZORString* items);
  // Number of positions in head at which "__" begins.
  static int CountSeparators(const ZORString& head);

 private:
  ZORString Key;
  ZORString Suffix;
  ZORString Name;
  ZORString Qualifier;
  ZORListValZORString Attributes;
};
