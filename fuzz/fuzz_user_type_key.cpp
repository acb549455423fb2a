// The user type key parser on arbitrary keys. Invariants: parsing never fails;
// every attribute item holds exactly one "."; qualifier, name and suffix are
// parts of the head (the key before its first "."); a key without "." gives no
// part at all; the parts equal those of a plain, unoptimised reading of the
// key syntax (Reference below); the registration files the entry under the
// index key built from the same name and suffix, with the same items.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ZORFuzzCheck.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORPLMUserTypeKey.h"

namespace {

struct Parts {
  std::string qualifier, name, suffix;
  std::vector<std::string> items;
};

// The key syntax read step by step, as written down, with no regard for speed.
Parts Reference(const std::string& key) {
  Parts parts;
  const std::size_t dot = key.find('.');
  if (dot == std::string::npos) return parts;
  const std::string head = key.substr(0, dot);
  const std::string tail = key.substr(dot + 1);

  int separators = 0;
  for (std::size_t i = 0; i + 1 < head.size(); ++i) separators += head[i] == '_' && head[i + 1] == '_' ? 1 : 0;
  const std::size_t p = head.find("__");
  if (separators == 1) {
    parts.name = head.substr(0, p);
    parts.suffix = head.substr(p + 2);
  } else if (separators == 2) {
    parts.qualifier = head.substr(0, p);
    const std::size_t p2 = head.find("__", p + 2);
    if (p2 != std::string::npos) {
      parts.name = head.substr(p + 2, p2 - p - 2);
      parts.suffix = head.substr(p2 + 2);
    }
  }

  if (tail.find('.') == std::string::npos) return parts;
  std::string w;  // the tail with every "Type" removed, left to right
  for (std::size_t i = 0; i < tail.size();) {
    if (tail.compare(i, 4, "Type") == 0) {
      i += 4;
    } else {
      w += tail[i++];
    }
  }
  std::vector<std::size_t> dots;
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (w[i] == '.') dots.push_back(i);
  }
  const std::size_t r = dots.size();
  const std::size_t start = r == 1 ? 0 : dots[r - 2];
  const std::size_t length = r == 1 ? dots[0] : dots[r - 1] - dots[r - 2];
  const std::string w2 = w.substr(0, start) + w.substr(start + length);
  std::vector<std::size_t> q;
  for (std::size_t i = 0; i < w2.size(); ++i) {
    if (w2[i] == '.') q.push_back(i);
  }
  std::size_t from = 0;
  for (std::size_t j = 1; 2 * j <= q.size(); ++j) {
    parts.items.push_back(w2.substr(from, q[2 * j - 1] - from));
    from = q[2 * j - 1] + 1;
  }
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const ZORString key(bytes);
  const ZORPLMUserTypeKey parts(key);

  ZORString qualifier, name, suffix;
  ZORListValZORString attributes;
  parts.GetQualifier(qualifier);
  parts.GetName(name);
  parts.GetSuffix(suffix);
  parts.GetAttributes(attributes);

  const std::size_t dot = bytes.find('.');
  if (dot == std::string::npos) {
    ZOR_FUZZ_CHECK(qualifier.IsEmpty() && name.IsEmpty() && suffix.IsEmpty() && attributes.Size() == 0);
  } else {
    const std::string head = bytes.substr(0, dot);
    for (const ZORString* part : {&qualifier, &name, &suffix}) {
      ZOR_FUZZ_CHECK(head.find(part->Bytes()) != std::string::npos);
    }
  }
  const Parts expected = Reference(bytes);
  ZOR_FUZZ_CHECK(qualifier.Bytes() == expected.qualifier && name.Bytes() == expected.name &&
                 suffix.Bytes() == expected.suffix);
  ZOR_FUZZ_CHECK(static_cast<std::size_t>(attributes.Size()) == expected.items.size());
  for (int i = 1; i <= attributes.Size(); ++i) {
    ZOR_FUZZ_CHECK(attributes[i].Bytes() == expected.items[static_cast<std::size_t>(i - 1)]);
  }
  // The tool's step-by-step reading of the tail pairs the same items.
  if (dot != std::string::npos) {
    ZORListValZORString viaSteps;
    const auto steps = ZORPLMUserTypeKey::ReadTail(ZORString(bytes.substr(dot + 1)), &viaSteps);
    ZOR_FUZZ_CHECK(viaSteps == attributes);
    ZOR_FUZZ_CHECK(steps.WorkingCopy.GetLengthInByte() >= steps.Paired.GetLengthInByte());
  }
  for (const ZORString& item : attributes) {
    const std::string& text = item.Bytes();
    const std::size_t first = text.find('.');
    ZOR_FUZZ_CHECK(first != std::string::npos && text.find('.', first + 1) == std::string::npos);
  }

  // The registration's reading into views of the key's bytes gives the same parts.
  std::string scratch;
  ZORPLMUserTypeKey::PartViews views;
  ZORPLMUserTypeKey::ReadParts(bytes, scratch, views);
  ZOR_FUZZ_CHECK(views.Qualifier == expected.qualifier && views.Name == expected.name &&
                 views.Suffix == expected.suffix);
  std::string joined;
  for (std::size_t i = 0; i < expected.items.size(); ++i) joined += (i == 0 ? "" : ".") + expected.items[i];
  ZOR_FUZZ_CHECK(views.Items == joined);

  // The registration of the same key: one record, filed under Default_Name.Suffix
  // (with the marker in front when the key holds it), carrying the parser's items.
  ZORPLMUserTypeDictionary dictionary;
  dictionary.Group = "Default";
  dictionary.ProcessEntry(key, "Text");
  ZORString indexKey = dictionary.BuildIndexKey(name, suffix);
  if (bytes.find("AdditionnalPropagation") != std::string::npos) indexKey = "AdditionnalPropagation" + indexKey;
  ZORPLMUserTypeEntryList* list = nullptr;
  dictionary.LocateEntryList(indexKey, list);
  ZOR_FUZZ_CHECK(dictionary.EntryIndex.Size() == 1 && list != nullptr && list->Size() == 1);
  const ZORPLMUserTypeEntry* record = list->EntryAt(1);
  ZOR_FUZZ_CHECK(record != nullptr && record->HasUserType("Text") && record->GetAttributes() == attributes);
  ZOR_FUZZ_CHECK(record->QualifierView() == expected.qualifier && record->GetName() == name &&
                 record->GetSuffix() == suffix);
  return 0;
}
