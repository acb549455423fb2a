#include "ZORPLMUserTypeKey.h"

#include <cstddef>
#include <string>

// Every user type entry of a catalogue passes through here once per load, so
// the parts are found with plain scans of the key's bytes, and only the parts
// themselves are built as strings.
namespace {

const char kDot = '.';

// Positions at which "__" begins, overlapping occurrences included.
int CountDoubleUnderscores(const std::string& text) {
  int count = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) count += text[i] == '_' && text[i + 1] == '_' ? 1 : 0;
  return count;
}

int Find(const std::string& text, const char* what, std::size_t from) {
  const std::size_t p = text.find(what, from);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

// Built in place: cheaper than filling an empty string.
ZORString Part(const std::string& text, std::size_t start, std::size_t length) {
  return ZORString(std::string(text, start, length));
}

}  // namespace

ZORPLMUserTypeKey::ZORPLMUserTypeKey(ZORString key) : Key(std::move(key)) {
  ZORString head;
  ZORString tail;
  Split(head, tail);
  Parse(std::move(head), std::move(tail));
}

ZORPLMUserTypeKey::~ZORPLMUserTypeKey() = default;

void ZORPLMUserTypeKey::Split(ZORString& head, ZORString& tail) const {
  const std::string& key = Key.Bytes();
  const std::size_t p = key.find(kDot);
  if (p == std::string::npos) return;
  head = Part(key, 0, p);
  tail = Part(key, p + 1, key.size() - p - 1);
}

void ZORPLMUserTypeKey::Parse(ZORString head, ZORString tail) {
  ParseHead(head);
  ReadTail(tail, &Attributes);
}

int ZORPLMUserTypeKey::CountSeparators(const ZORString& head) { return CountDoubleUnderscores(head.Bytes()); }

void ZORPLMUserTypeKey::ParseHead(const ZORString& head) {
  const std::string& text = head.Bytes();
  if (text.empty()) return;
  const int count = CountDoubleUnderscores(text);
  const std::size_t length = text.size();
  const int found = Find(text, "__", 0);
  if (found == -1) return;
  const auto p = static_cast<std::size_t>(found);
  if (count == 1) {
    Name = Part(text, 0, p);
    Suffix = Part(text, p + 2, length - p - 2);
  } else if (count == 2) {
    Qualifier = Part(text, 0, p);
    const int p2 = Find(text, "__", p + 2);
    if (p2 != -1) {  // -1 when the two occurrences overlap ("___")
      const auto q = static_cast<std::size_t>(p2);
      Name = Part(text, p + 2, q - p - 2);
      Suffix = Part(text, q + 2, length - q - 2);
    }
  }
}

ZORPLMUserTypeKey::TailSteps ZORPLMUserTypeKey::ReadTail(const ZORString& tail, ZORListValZORString* items) {
  TailSteps steps;
  if (tail.Bytes().find(kDot) == std::string::npos) return steps;  // an empty tail included

  static const ZORString removedWord("Type");
  static const ZORString nothing;
  steps.WorkingCopy = tail;
  steps.WorkingCopy.ReplaceSubString(removedWord, nothing);
  const std::string& w = steps.WorkingCopy.Bytes();

  // The discarded part: everything before the only ".", or the second-to-last
  // segment with the "." in front of it. Removing "Type" removes no ".", so
  // the working copy still holds one.
  const std::size_t last = w.rfind(kDot);
  const std::size_t first = w.find(kDot);
  const std::size_t discardedStart = first == last ? 0 : w.rfind(kDot, last - 1);
  const std::size_t discardedLength = first == last ? first : last - discardedStart;
  steps.Discarded = Part(w, discardedStart, discardedLength);

  // The discarded part is removed where it stands, not wherever its text
  // occurs: a tail such as Color.Red.Type.X leaves ".", the separator in front
  // of the emptied "Type", and removing every "." would lose Color.Red.
  std::string paired;
  paired.reserve(w.size() - discardedLength);
  paired.append(w, 0, discardedStart);
  paired.append(w, discardedStart + discardedLength, std::string::npos);
  steps.Paired = ZORString(std::move(paired));

  if (items == nullptr) return steps;
  // Each item runs from the end of the previous one to every second ".".
  const std::string& q = steps.Paired.Bytes();
  std::size_t dots = 0;
  for (const char c : q) dots += c == kDot ? 1 : 0;
  items->Reserve(items->Size() + static_cast<int>(dots / 2));
  std::size_t start = 0;
  bool second = false;
  for (std::size_t i = 0; i < q.size(); ++i) {
    if (q[i] != kDot) continue;
    if (second) {
      items->Append(Part(q, start, i - start));
      start = i + 1;
    }
    second = !second;
  }
  return steps;
}

void ZORPLMUserTypeKey::GetAttributes(ZORListValZORString& out) const {
  out.RemoveAll();
  out.Append(Attributes);
}
