#include "ZORPLMFiledKeys.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr std::string_view kSeparator = "__";
constexpr std::string_view kDot = ".";

// How many bytes of key the pieces, one after the other, match from its
// start; 0 when they do not all match.
std::size_t PrefixOf(std::string_view key, std::initializer_list<std::string_view> pieces) noexcept {
  std::size_t at = 0;
  for (const std::string_view piece : pieces) {
    if (key.size() - at < piece.size() || key.compare(at, piece.size(), piece) != 0) return 0;
    at += piece.size();
  }
  return at;
}

}  // namespace

std::size_t ZORPLMFiledKeys::PrefixOfForm(std::string_view key, const ZORPLMUserTypeEntry& record,
                                          Form form) noexcept {
  switch (form) {
    case Form::Parts:
      return PrefixOf(key, {record.NameView(), kSeparator, record.SuffixView(), kDot, record.ItemsView()});
    case Form::QualifiedParts:
      return PrefixOf(key, {record.QualifierView(), kSeparator, record.NameView(), kSeparator, record.SuffixView(),
                            kDot, record.ItemsView()});
    case Form::Whole:
      break;
  }
  return 0;
}

std::uint64_t ZORPLMFiledKeys::Remember(std::string_view key, std::uint32_t hash, const ZORPLMUserTypeEntry& record) {
  // The record's fields are checked against the key, not assumed: a key that
  // they do not begin is kept whole.
  Form form = record.QualifierView().empty() ? Form::Parts : Form::QualifiedParts;
  const std::size_t prefix = PrefixOfForm(key, record, form);
  if (prefix == 0) form = Form::Whole;
  const std::string_view kept = key.substr(prefix);
  char* at = nullptr;
  const std::uint32_t place = blocks_.Allocate(sizeof(Remembered) + kept.size(), at);
  const Remembered header{&record, static_cast<std::uint32_t>(kept.size()), form};
  std::memcpy(at, &header, sizeof header);
  if (!kept.empty()) std::memcpy(at + sizeof header, kept.data(), kept.size());
  return (std::uint64_t{hash} << 32) | place;
}

bool ZORPLMFiledKeys::Matches(std::uint64_t slot, std::string_view key) const noexcept {
  const char* const at = blocks_.At(static_cast<std::uint32_t>(slot));
  Remembered header;
  std::memcpy(&header, at, sizeof header);
  const std::string_view kept(at + sizeof header, header.keptSize);
  if (header.form == Form::Whole) return key == kept;
  const std::size_t prefix = PrefixOfForm(key, *header.record, header.form);
  return prefix != 0 && key.substr(prefix) == kept;
}

void ZORPLMFiledKeys::Reserve(std::size_t count) noexcept {
  if (count <= table_.Size()) return;
  try {
    table_.Reserve(count);
  } catch (...) {
  }
}

void ZORPLMFiledKeys::Release() noexcept {
  table_.Clear();
  blocks_.Release();
}
