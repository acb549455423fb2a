#include "ZORPLMUserTypeKey.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "detail/ZORWordScan.h"

// Every user type entry of a catalogue passes through here once per load, so
// the parts are found with plain scans of the key's bytes, and only the parts
// themselves are built as strings.
namespace {

const char kDot = '.';

// Positions at which "__" begins, overlapping occurrences included.
int CountDoubleUnderscores(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) count += text[i] == '_' && text[i + 1] == '_' ? 1 : 0;
  return count;
}

// The working copy of a tail: the tail with every "Type" removed, left to
// right, as ZORString::ReplaceSubString does (which removes no "."); it views
// tail itself when there is no "Type", else scratch.
std::string_view WorkingCopy(std::string_view tail, std::string& scratch) {
  std::size_t type = tail.find("Type");
  if (type == std::string_view::npos) return tail;
  scratch.clear();
  std::size_t from = 0;
  for (; type != std::string_view::npos; type = tail.find("Type", from)) {
    scratch.append(tail.data() + from, type - from);
    from = type + 4;
  }
  scratch.append(tail.data() + from, tail.size() - from);
  return scratch;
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
  head = ZORString(key.substr(0, p));
  tail = ZORString(key.substr(p + 1));
}

void ZORPLMUserTypeKey::Parse(ZORString head, ZORString tail) {
  // The one reading of the syntax (ReadParts), over head "." tail.
  std::string key;
  key.reserve(head.Bytes().size() + 1 + tail.Bytes().size());
  key += head.Bytes();
  key += kDot;
  key += tail.Bytes();
  std::string scratch;
  PartViews parts;
  ReadParts(key, scratch, parts);
  Qualifier = ZORString(std::string(parts.Qualifier));
  Name = ZORString(std::string(parts.Name));
  Suffix = ZORString(std::string(parts.Suffix));
  SplitItems(parts.Items, Attributes);
}

int ZORPLMUserTypeKey::CountSeparators(const ZORString& head) { return CountDoubleUnderscores(head.Bytes()); }

void ZORPLMUserTypeKey::SplitItems(std::string_view items, ZORListValZORString& out) {
  if (items.empty()) return;
  // Each item ends at every second "."; the last one at the end of the text.
  std::size_t start = 0;
  bool second = false;
  for (std::size_t i = items.find(kDot); i != std::string_view::npos; i = items.find(kDot, i + 1)) {
    if (second) {
      out.Append(ZORString(std::string(items.substr(start, i - start))));
      start = i + 1;
    }
    second = !second;
  }
  out.Append(ZORString(std::string(items.substr(start))));
}

void ZORPLMUserTypeKey::ReadParts(std::string_view key, std::string& scratch, PartViews& parts) {
  // One pass over the head and one or two over the tail, byte by byte: this
  // runs for every entry of a catalogue.
  parts = PartViews();
  const auto* dot = static_cast<const char*>(std::memchr(key.data(), kDot, key.size()));
  if (dot == nullptr) return;
  const std::size_t p = static_cast<std::size_t>(dot - key.data());
  const std::string_view head = key.substr(0, p);
  const std::string_view tail = key.substr(p + 1);

  // memchr from one "_" to the next: a head holds only a few.
  std::size_t count = 0, first = 0, second = 0;
  for (std::size_t i = 0; i + 1 < head.size(); ++i) {
    const void* underscore = std::memchr(head.data() + i, '_', head.size() - 1 - i);
    if (underscore == nullptr) break;
    i = static_cast<std::size_t>(static_cast<const char*>(underscore) - head.data());
    if (head[i + 1] != '_') continue;
    if (count == 0) first = i;
    if (count == 1) second = i;
    ++count;
  }
  if (count == 1) {
    parts.Name = head.substr(0, first);
    parts.Suffix = head.substr(first + 2);
  } else if (count == 2) {
    parts.Qualifier = head.substr(0, first);
    if (second >= first + 2) {  // not when the two occurrences overlap ("___")
      parts.Name = head.substr(first + 2, second - first - 2);
      parts.Suffix = head.substr(second + 2);
    }
  }

  const std::string_view working = WorkingCopy(tail, scratch);
  // With r dots in the working copy, the pairing keeps k = (r - 1) / 2 items:
  // everything before its dot number 2k, whether the discarded part stood
  // after it (r even) or began right there (r odd). That dot is the second
  // or third from the end: the dots are counted, and that one is found from
  // the end.
  const std::size_t dots = zor::wordscan::DotCount(reinterpret_cast<const unsigned char*>(working.data()), 0,
                                                   working.size());
  if (dots == 0) return;
  const std::size_t wanted = (dots - 1) / 2 * 2;  // the dot that ends the last item
  if (wanted == 0) return;
  std::size_t fromEnd = dots - wanted + 1;  // that dot's place counted from the last one
  std::size_t at = working.size();
  while (true) {
    --at;
    if (working[at] == kDot && --fromEnd == 0) break;
  }
  parts.Items = working.substr(0, at);
}

ZORPLMUserTypeKey::TailSteps ZORPLMUserTypeKey::ReadTail(const ZORString& tail, ZORListValZORString* items) {
  TailSteps steps;
  const std::string& bytes = tail.Bytes();
  if (bytes.find(kDot) == std::string::npos) return steps;  // an empty tail included
  std::string scratch;
  const std::string_view working = WorkingCopy(bytes, scratch);
  // The discarded part: everything before the only ".", or the second-to-last
  // segment with the "." in front of it, removed where it stands.
  const std::size_t last = working.rfind(kDot);
  const std::size_t first = working.find(kDot);
  const std::size_t start = first == last ? 0 : working.rfind(kDot, last - 1);
  const std::size_t length = first == last ? first : last - start;
  steps.WorkingCopy = ZORString(std::string(working));
  steps.Discarded = ZORString(std::string(working.substr(start, length)));
  std::string paired(working.substr(0, start));
  paired += working.substr(start + length);
  steps.Paired = ZORString(std::move(paired));
  if (items != nullptr) {
    // The items are those of the one reading (ReadParts) of any head with this tail.
    PartViews parts;
    std::string key = "." + bytes;
    std::string keyScratch;
    ReadParts(key, keyScratch, parts);
    SplitItems(parts.Items, *items);
  }
  return steps;
}

void ZORPLMUserTypeKey::GetAttributes(ZORListValZORString& out) const {
  out.RemoveAll();
  out.Append(Attributes);
}
