#include "ZORPLMUserTypeKey.h"

#include <vector>

namespace {

const char* const kHeadSeparator = "__";
const char* const kSegmentSeparator = ".";
const char* const kRemovedWord = "Type";

std::vector<int> DotPositions(const ZORString& text) {
  std::vector<int> positions;
  for (int p = text.FindPosition(kSegmentSeparator, 0); p != -1; p = text.FindPosition(kSegmentSeparator, p + 1)) {
    positions.push_back(p);
  }
  return positions;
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
  const int p = Key.FindPosition(kSegmentSeparator, 0);
  if (p == -1) return;
  head = Key.SubString(0, p);
  tail = Key.SubString(p + 1, Key.GetLengthInChar() - p - 1);
}

void ZORPLMUserTypeKey::Parse(ZORString head, ZORString tail) {
  ParseHead(head);
  ReadTail(tail, &Attributes);
}

int ZORPLMUserTypeKey::CountSeparators(const ZORString& head) {
  int count = 0;
  for (int p = head.FindPosition(kHeadSeparator, 0); p != -1; p = head.FindPosition(kHeadSeparator, p + 1)) {
    ++count;
  }
  return count;
}

void ZORPLMUserTypeKey::ParseHead(const ZORString& head) {
  if (head.IsEmpty()) return;
  const int count = CountSeparators(head);
  const int length = head.GetLengthInChar();
  const int p = head.FindPosition(kHeadSeparator, 0);
  if (count == 1) {
    Name = head.SubString(0, p);
    Suffix = head.SubString(p + 2, length - p - 2);
  } else if (count == 2) {
    Qualifier = head.SubString(0, p);
    const int p2 = head.FindPosition(kHeadSeparator, p + 2);
    if (p2 != -1) {  // -1 when the two occurrences overlap ("___")
      Name = head.SubString(p + 2, p2 - p - 2);
      Suffix = head.SubString(p2 + 2, length - p2 - 2);
    }
  }
}

ZORPLMUserTypeKey::TailSteps ZORPLMUserTypeKey::ReadTail(const ZORString& tail, ZORListValZORString* items) {
  TailSteps steps;
  if (tail.IsEmpty() || tail.FindPosition(kSegmentSeparator, 0) == -1) return steps;

  steps.WorkingCopy = tail;
  steps.WorkingCopy.ReplaceSubString(kRemovedWord, "");

  const std::vector<int> dots = DotPositions(steps.WorkingCopy);
  const std::size_t r = dots.size();
  const int discardedStart = r == 1 ? 0 : dots[r - 2];
  const int discardedLength = r == 1 ? dots[0] : dots[r - 1] - dots[r - 2];
  steps.Discarded = steps.WorkingCopy.SubString(discardedStart, discardedLength);

  // The discarded part is removed where it stands, not wherever its text
  // occurs: a tail such as Color.Red.Type.X leaves ".", the separator in front
  // of the emptied "Type", and removing every "." would lose Color.Red.
  const int length = steps.WorkingCopy.GetLengthInChar();
  const int rest = discardedStart + discardedLength;
  steps.Paired = steps.WorkingCopy.SubString(0, discardedStart) + steps.WorkingCopy.SubString(rest, length - rest);

  if (items == nullptr) return steps;
  const std::vector<int> q = DotPositions(steps.Paired);
  int start = 0;
  for (std::size_t j = 1; 2 * j <= q.size(); ++j) {
    const int end = q[2 * j - 1];
    items->Append(steps.Paired.SubString(start, end - start));
    start = end + 1;
  }
  return steps;
}

void ZORPLMUserTypeKey::GetAttributes(ZORListValZORString& out) const {
  out.RemoveAll();
  out.Append(Attributes);
}
