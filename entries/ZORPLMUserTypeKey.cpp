#include "ZORPLMUserTypeKey.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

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

// Text built piece by piece on the stack, or on the heap when it is long.
class Scratch {
 public:
  explicit Scratch(std::size_t capacity) {
    if (capacity > sizeof local_) {
      heap_.resize(capacity);
      data_ = &heap_[0];
    }
  }
  // It points into itself: never copied or moved.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  void Append(std::string_view piece) {
    piece.copy(data_ + size_, piece.size());
    size_ += piece.size();
  }
  std::string_view View() const { return std::string_view(data_, size_); }

 private:
  char local_[256];
  std::string heap_;
  char* data_ = local_;
  std::size_t size_ = 0;
};

// The tail reading up to the pairing: the working copy (the tail with every
// "Type" removed, left to right, as ZORString::ReplaceSubString does) and the
// discarded part within it.
struct TailCut {
  explicit TailCut(std::string_view tail) : withoutType_(tail.size()) {
    const std::size_t type = tail.find("Type");
    if (type == std::string_view::npos) {
      working = tail;
    } else {
      std::size_t from = 0;
      for (std::size_t at = type; at != std::string_view::npos; at = tail.find("Type", from)) {
        withoutType_.Append(tail.substr(from, at - from));
        from = at + 4;
      }
      withoutType_.Append(tail.substr(from));
      working = withoutType_.View();
    }
    // Everything before the only ".", or the second-to-last segment with the
    // "." in front of it. Removing "Type" removes no ".", so one is left.
    const std::size_t last = working.rfind(kDot);
    const std::size_t first = working.find(kDot);
    start = first == last ? 0 : working.rfind(kDot, last - 1);
    length = first == last ? first : last - start;
  }

  std::string_view working;
  std::size_t start = 0;
  std::size_t length = 0;

 private:
  Scratch withoutType_;
};

// Appends the items of the paired text: each runs from the end of the previous
// one to every second ".".
void AppendPairs(std::string_view paired, ZORListValZORString& items) {
  std::size_t dots = 0;
  for (const char c : paired) dots += c == kDot ? 1 : 0;
  items.Reserve(items.Size() + static_cast<int>(dots / 2));
  std::size_t start = 0;
  bool second = false;
  for (std::size_t i = paired.find(kDot); i != std::string_view::npos; i = paired.find(kDot, i + 1)) {
    if (second) {
      items.Append(ZORString(std::string(paired.substr(start, i - start))));
      start = i + 1;
    }
    second = !second;
  }
}

// The tail's attribute items (none when the tail holds no "."), without
// keeping the texts of the steps.
void ReadItems(const std::string& tail, ZORListValZORString& items) {
  if (tail.find(kDot) == std::string::npos) return;
  const TailCut cut(tail);
  // The discarded part is removed where it stands, not wherever its text
  // occurs: a tail such as Color.Red.Type.X leaves ".", the separator in front
  // of the emptied "Type", and removing every "." would lose Color.Red.
  Scratch paired(cut.working.size());
  paired.Append(cut.working.substr(0, cut.start));
  paired.Append(cut.working.substr(cut.start + cut.length));
  AppendPairs(paired.View(), items);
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
  ReadItems(tail.Bytes(), Attributes);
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

  // The working copy: the tail without "Type" (which removes no dot).
  std::string_view working = tail;
  std::size_t type = tail.find("Type");
  if (type != std::string_view::npos) {
    scratch.clear();
    std::size_t from = 0;
    for (; type != std::string_view::npos; type = tail.find("Type", from)) {
      scratch.append(tail.data() + from, type - from);
      from = type + 4;
    }
    scratch.append(tail.data() + from, tail.size() - from);
    working = scratch;
  }
  // With r dots in the working copy, the pairing keeps k = (r - 1) / 2 items:
  // everything before its dot number 2k, whether the discarded part stood
  // after it (r even) or began right there (r odd). The dots' positions are
  // noted without a branch (a dot moves on to the next place), as far as the
  // first kNoted of them.
  constexpr std::size_t kNoted = 32;
  std::size_t dotAt[kNoted + 1];
  std::size_t dots = 0;
  std::size_t i = 0;
#if (defined(__GNUC__) || defined(__clang__)) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // Eight bytes at a time: a mask with the high bit of every byte that is a
  // dot (exact, no false hits), then one step per dot found.
  constexpr std::uint64_t kDots = 0x2e2e2e2e2e2e2e2eULL, kLow7 = 0x7f7f7f7f7f7f7f7fULL;
  for (; i + 8 <= working.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, working.data() + i, sizeof word);
    const std::uint64_t x = word ^ kDots;  // a zero byte where a dot stands
    std::uint64_t found = ~(((x & kLow7) + kLow7) | x | kLow7);
    while (found != 0) {
      dotAt[dots < kNoted ? dots : kNoted] = i + static_cast<std::size_t>(__builtin_ctzll(found)) / 8;
      ++dots;
      found &= found - 1;
    }
  }
#endif
  for (; i < working.size(); ++i) {
    if (working[i] != kDot) continue;
    dotAt[dots < kNoted ? dots : kNoted] = i;
    ++dots;
  }
  if (dots == 0) return;
  const std::size_t wanted = (dots - 1) / 2 * 2;  // the dot that ends the last item
  if (wanted == 0) return;
  if (wanted <= kNoted) {
    parts.Items = working.substr(0, dotAt[wanted - 1]);
    return;
  }
  const char* at = working.data() - 1;
  for (std::size_t seen = 0; seen < wanted; ++seen) {
    ++at;
    at = static_cast<const char*>(std::memchr(at, kDot, static_cast<std::size_t>(working.data() + working.size() - at)));
  }
  parts.Items = working.substr(0, static_cast<std::size_t>(at - working.data()));
}

ZORPLMUserTypeKey::TailSteps ZORPLMUserTypeKey::ReadTail(const ZORString& tail, ZORListValZORString* items) {
  TailSteps steps;
  if (tail.Bytes().find(kDot) == std::string::npos) return steps;  // an empty tail included
  const TailCut cut(tail.Bytes());
  steps.WorkingCopy = ZORString(std::string(cut.working));
  steps.Discarded = ZORString(std::string(cut.working.substr(cut.start, cut.length)));
  std::string paired(cut.working.substr(0, cut.start));
  paired += cut.working.substr(cut.start + cut.length);
  steps.Paired = ZORString(std::move(paired));
  if (items != nullptr) AppendPairs(steps.Paired.Bytes(), *items);
  return steps;
}

void ZORPLMUserTypeKey::GetAttributes(ZORListValZORString& out) const {
  out.RemoveAll();
  out.Append(Attributes);
}

void ZORPLMUserTypeKey::TakeParts(ZORString& qualifier, ZORString& name, ZORString& suffix,
                                  ZORListValZORString& attributes) noexcept {
  qualifier = std::move(Qualifier);
  name = std::move(Name);
  suffix = std::move(Suffix);
  attributes = std::move(Attributes);
  Qualifier = ZORString();
  Name = ZORString();
  Suffix = ZORString();
  Attributes = ZORListValZORString();
}
