#include "ZORPLMFiledKeys.h"

#include <cassert>
#include <cstring>
#include <initializer_list>

namespace {

constexpr std::string_view kSeparator = "__";
constexpr std::string_view kDot = ".";

// How many bytes of key the pieces, one after the other, match from its
// start; 0 when they do not all match. A piece that views key's own bytes
// where it would be compared is not compared.
std::size_t PrefixOf(std::string_view key, std::initializer_list<std::string_view> pieces) noexcept {
  std::size_t at = 0;
  for (const std::string_view piece : pieces) {
    if (key.size() - at < piece.size()) return 0;
    if (piece.data() != key.data() + at && !piece.empty()) {
      if (piece.size() <= 2) {
        for (std::size_t i = 0; i < piece.size(); ++i) {
          if (key[at + i] != piece[i]) return 0;
        }
      } else if (std::memcmp(key.data() + at, piece.data(), piece.size()) != 0) {
        return 0;
      }
    }
    at += piece.size();
  }
  return at;
}

// How many bytes of key the parts, laid out as form says, match from its
// start (the parts of a key, or a record's fields).
std::size_t PrefixOfPieces(std::string_view key, ZORPLMFiledKeys::Form form,
                           const ZORPLMUserTypeKey::PartViews& fields) noexcept {
  switch (form) {
    case ZORPLMFiledKeys::Form::Parts:
      return PrefixOf(key, {fields.Name, kSeparator, fields.Suffix, kDot, fields.Items});
    case ZORPLMFiledKeys::Form::QualifiedParts:
      return PrefixOf(key, {fields.Qualifier, kSeparator, fields.Name, kSeparator, fields.Suffix, kDot, fields.Items});
    case ZORPLMFiledKeys::Form::Whole:
      break;
  }
  return 0;
}

}  // namespace

std::size_t ZORPLMFiledKeys::PrefixOfForm(std::string_view key, const ZORPLMUserTypeEntry& record,
                                          Form form) noexcept {
  return PrefixOfPieces(key, form, {record.QualifierView(), record.NameView(), record.SuffixView(), record.ItemsView()});
}

ZORPLMFiledKeys::Layout ZORPLMFiledKeys::LayoutOf(std::string_view key,
                                                  const ZORPLMUserTypeKey::PartViews& parts) noexcept {
  // The parts are checked against the key, not assumed: a key that they do
  // not begin is kept whole.
  Layout layout;
  layout.form = parts.Qualifier.empty() ? Form::Parts : Form::QualifiedParts;
  if (layout.form == Form::Parts && parts.Name.data() == key.data()) {
    // The usual key, read in place: Name, "__", Suffix, ".", then the items
    // unless "Type" was taken out of them (they then view scratch).
    const std::size_t separator = parts.Name.size();
    const std::size_t dot = separator + 2 + parts.Suffix.size();
    if (key.size() > dot && parts.Suffix.data() == key.data() + separator + 2 && key[separator] == '_' &&
        key[separator + 1] == '_' && key[dot] == '.' &&
        (parts.Items.empty() || parts.Items.data() == key.data() + dot + 1)) {
      layout.prefix = dot + 1 + parts.Items.size();
      assert(layout.prefix == PrefixOfPieces(key, layout.form, parts));
      return layout;
    }
  }
  layout.prefix = PrefixOfPieces(key, layout.form, parts);
  if (layout.prefix == 0) layout.form = Form::Whole;
  return layout;
}

std::uint64_t ZORPLMFiledKeys::Remember(std::string_view key, std::uint32_t hash, const Layout& layout,
                                        const ZORPLMUserTypeEntry& record) {
  assert(layout.prefix == PrefixOfForm(key, record, layout.form));
  const Form form = layout.form;
  const std::string_view kept = key.substr(layout.prefix);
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
