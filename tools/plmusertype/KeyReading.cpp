#include "KeyReading.h"

#include "UserTypeCatalogue.h"
#include "ZORListValZORString.h"
#include "ZORPLMUserTypeKey.h"
#include "ZORString.h"

namespace plmusertype {

namespace {

const char* const kMarker = "AdditionnalPropagation";

std::vector<std::string> Segments(const std::string& text) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find('.', start);
    segments.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) return segments;
    start = dot + 1;
  }
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

KeyReading ReadKey(const std::string& key) {
  KeyReading reading;
  reading.Key = key;
  const ZORPLMUserTypeKey parts{ZORString(key)};

  ZORString head;
  ZORString tail;
  parts.Split(head, tail);
  reading.HasDot = key.find('.') != std::string::npos;
  reading.Head = head.Bytes();
  reading.Tail = tail.Bytes();
  reading.SeparatorCount = ZORPLMUserTypeKey::CountSeparators(head);

  ZORString text;
  parts.GetQualifier(text);
  reading.Qualifier = text.Bytes();
  parts.GetName(text);
  reading.Name = text.Bytes();
  parts.GetSuffix(text);
  reading.Suffix = text.Bytes();
  ZORListValZORString items;
  parts.GetAttributes(items);
  for (const ZORString& item : items) reading.Attributes.push_back(item.Bytes());

  reading.TailRead = !reading.Tail.empty() && reading.Tail.find('.') != std::string::npos;
  if (reading.TailRead) {
    const ZORPLMUserTypeKey::TailSteps steps = ZORPLMUserTypeKey::ReadTail(tail, nullptr);
    reading.WorkingCopy = steps.WorkingCopy.Bytes();
    reading.Discarded = steps.Discarded.Bytes();
    reading.Paired = steps.Paired.Bytes();
    // Each item took two segments and the "." after them; what is left is the
    // last segment, with at most one unpaired segment in front of it.
    std::size_t consumed = 0;
    for (const std::string& item : reading.Attributes) consumed += item.size() + 1;
    const std::string rest = consumed < reading.Paired.size() ? reading.Paired.substr(consumed) : std::string();
    const std::size_t dot = rest.rfind('.');
    reading.Ignored = dot == std::string::npos ? rest : rest.substr(dot + 1);
    if (dot != std::string::npos) {
      reading.HasDropped = true;
      reading.Dropped = rest.substr(0, dot);
    }
  }

  // Under the default group only the marker puts anything in front of it.
  reading.IndexKey = IndexKeyOf(key);
  reading.Marker = reading.IndexKey.rfind(kMarker, 0) == 0;
  return reading;
}

std::vector<KeyWarning> KeyWarnings(const KeyReading& reading) {
  std::vector<KeyWarning> warnings;
  const std::string filed = "its entry is filed under " + Quoted(reading.IndexKey) + " with every other such entry";
  if (!reading.HasDot) {
    warnings.push_back({"key-no-dot", "the key holds no \".\": no name, suffix or attribute is read, and " + filed});
    return warnings;
  }
  if (reading.SeparatorCount >= 3) {
    warnings.push_back({"head-many-separators", "the head " + Quoted(reading.Head) + " holds \"__\" " + std::to_string(reading.SeparatorCount) +
                       " times: no qualifier, name or suffix is read, and " + filed});
  } else if (reading.Name.empty()) {
    warnings.push_back({"head-no-name", "the head " + Quoted(reading.Head) + " yields no name, and " +
                       (reading.Suffix.empty() ? filed : "its entry is filed under " + Quoted(reading.IndexKey))});
  }
  if (!reading.TailRead) return warnings;

  if (reading.HasDropped && !reading.Dropped.empty()) {
    warnings.push_back({"segment-dropped", "the tail segment " + Quoted(reading.Dropped) +
                       " is dropped: it has no partner to make an attribute item with"});
  }

  // Removing "Type" never removes a ".", so the tail's segments and those of
  // the working copy correspond one to one; the items are made of the first
  // segments, two by two.
  const std::vector<std::string> tailSegments = Segments(reading.Tail);
  for (std::size_t j = 0; j < reading.Attributes.size(); ++j) {
    const std::string& item = reading.Attributes[j];
    const std::size_t dot = item.find('.');
    const std::string read[2] = {item.substr(0, dot), dot == std::string::npos ? std::string() : item.substr(dot + 1)};
    const char* const role[2] = {"attribute name", "attribute value"};
    for (std::size_t side = 0; side < 2; ++side) {
      const std::size_t at = 2 * j + side;
      if (at < tailSegments.size() && tailSegments[at] != read[side]) {
        warnings.push_back({"type-removed", std::string(role[side]) + " " + Quoted(tailSegments[at]) + " is read as " +
                           Quoted(read[side]) + ": \"Type\" is removed wherever it stands in the tail"});
      }
    }
  }

  // The discarded part is ".segment" removed where it stands, in front of the
  // last segment. The empty segment that "Type.X" leaves (a lone ".") is the
  // usual ending of a key and is not reported.
  const std::string& discarded = reading.Discarded;
  if (discarded.size() > 1 && discarded[0] == '.') {
    const std::size_t ownPlace = reading.WorkingCopy.rfind('.') - discarded.size();
    const std::size_t first = reading.WorkingCopy.find(discarded);
    if (first < ownPlace) {
      warnings.push_back({"discarded-earlier", "the discarded part " + Quoted(discarded) +
                         " also occurs earlier in the tail: this library removes it only at its own place, "
                         "but a reader that removes its first occurrence would read other attributes"});
    }
  }
  return warnings;
}

}  // namespace plmusertype
