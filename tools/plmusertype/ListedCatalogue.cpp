#include "ListedCatalogue.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <utility>

#include "CatalogueSources.h"
#include "TargetOrder.h"
#include "ZORHashTable.h"
#include "ZORPLMEntryRegistrar.h"
#include "ZORPLMUserTypeEntryList.h"
#include "ZORPLMUserTypeIndex.h"
#include "ZORRscCatalog.h"

namespace plmusertype {

namespace {

// The group of the library's own loads (its services pass no group).
const char* const kDefaultGroup = "Default";

static_assert(ZORRscCatalog::kMaxFileBytes < (std::uint64_t{1} << 30), "a key's size fits Record::keptSize");

constexpr std::string_view kSeparator = "__";
constexpr std::string_view kDot = ".";

}  // namespace

bool ListedCatalogue::IsKeyOf(const Record& record, std::string_view key) noexcept {
  const std::string_view kept(record.kept, record.keptSize);
  const auto form = static_cast<Form>(record.form);
  if (form == Form::Whole) return key == kept;
  const std::size_t prefix = ZORPLMFiledKeys::PrefixOfForm(key, *record.entry, form);
  return prefix != 0 && key.substr(prefix) == kept;
}

std::string ListedCatalogue::Key(std::size_t i) const {
  const Record& record = records_[i];
  const ZORPLMUserTypeEntry& entry = *record.entry;
  std::string key;
  switch (static_cast<Form>(record.form)) {
    case Form::QualifiedParts:
      key.append(entry.QualifierView()).append(kSeparator);
      [[fallthrough]];
    case Form::Parts:
      key.append(entry.NameView()).append(kSeparator).append(entry.SuffixView()).append(kDot).append(entry.ItemsView());
      break;
    case Form::Whole:
      break;
  }
  return key.append(record.kept, record.keptSize);
}

const char* ListedCatalogue::KeyBlocks::Store(std::string_view key) {
  if (key.size() > left_) {
    // A long key gets a block of its own, and the current block stays in use.
    const bool own = key.size() > kBlockBytes / 4;
    const std::size_t size = own ? key.size() : kBlockBytes;
    blocks_.reserve(blocks_.size() + 1);
    std::unique_ptr<char[]> block(new char[size]);
    char* const at = block.get();
    blocks_.push_back(std::move(block));
    if (own) {
      std::memcpy(at, key.data(), key.size());
      return at;
    }
    next_ = at;
    left_ = size;
  }
  char* const at = next_;
  if (!key.empty()) std::memcpy(at, key.data(), key.size());
  next_ += key.size();
  left_ -= key.size();
  return at;
}

// Takes every definition from the read with its place, keeps the first of
// each key (the reader then keeps no set of its own beside the copies kept
// here), and registers it through the library's registrar, one record each.
class ListedCatalogue::Registration final : public ZORRscEntryVisitor {
 public:
  explicit Registration(ListedCatalogue& owner)
      : owner_(owner),
        registrar_(owner.dictionary_.Group.Bytes(), owner.dictionary_.EntryIndex, owner.dictionary_.EntryStore),
        seen_(KeyOfRecord{&owner.records_}) {}

  bool KeepsFirstDefinitions() const noexcept override { return true; }
  bool WantsPlaces() const noexcept override { return true; }

  void ExpectEntries(std::size_t more) noexcept override {
    try {
      owner_.records_.reserve(owner_.records_.size() + more);
      seen_.Reserve(seen_.Size() + more);
      registrar_.ExpectMore(more);
    } catch (const std::exception&) {
      // Only the growth that the room would have saved.
    }
  }

  void Place(std::size_t file, const char* label, std::size_t labelSize, int line) override {
    if (file >= owner_.files_.size()) {
      owner_.files_.resize(file + 1);
      owner_.files_[file].assign(label, labelSize);
    }
    file_ = static_cast<std::uint32_t>(file);
    line_ = static_cast<std::uint32_t>(line);
  }

  void Entry(const char* key, std::size_t keySize, const char* text, std::size_t textSize) override {
    const std::string_view keyText(key, keySize);
    seen_.AddUnlessPresent(keyText, [&](std::uint32_t hash) {
      File(keyText, std::string_view(text, textSize));
      return (std::uint64_t{hash} << 32) | static_cast<std::uint32_t>(owner_.records_.size());
    });
  }

  void Commit() noexcept { registrar_.Commit(); }
  void Rollback() noexcept { registrar_.Rollback(); }

 private:
  // A slot holds the key's hash in its high 32 bits and the record's
  // position + 1 in its low ones (0 is a free slot); a key is not kept in one
  // run of bytes, so a probe asks whether a record is of the key.
  struct KeyOfRecord {
    const std::vector<Record>* records;
    std::uint32_t HashOf(std::uint64_t slot) const noexcept { return static_cast<std::uint32_t>(slot >> 32); }
    bool Matches(std::uint64_t slot, std::string_view key) const noexcept {
      return IsKeyOf((*records)[static_cast<std::uint32_t>(slot) - 1], key);
    }
  };

  void File(std::string_view key, std::string_view text) {
    if (owner_.records_.size() >= std::numeric_limits<std::uint32_t>::max() - 1) throw std::bad_alloc();
    const ZORPLMUserTypeEntry* const entry = registrar_.File(key, text);
    // The record's fields are checked against the key, not assumed: a key
    // that they do not begin is kept whole.
    Form form = Form::Whole;
    std::size_t prefix = 0;
    if (entry != nullptr) {
      form = entry->QualifierView().empty() ? Form::Parts : Form::QualifiedParts;
      prefix = ZORPLMFiledKeys::PrefixOfForm(key, *entry, form);
      if (prefix == 0) form = Form::Whole;
    }
    const std::string_view kept = key.substr(prefix);
    Record record{entry, owner_.keys_.Store(kept), 0, 0, 0, file_, line_};
    record.keptSize = static_cast<std::uint32_t>(kept.size());
    record.form = static_cast<std::uint32_t>(form);
    owner_.records_.push_back(record);
  }

  ListedCatalogue& owner_;
  ZORPLMEntryRegistrar registrar_;
  ZOROpenTable<std::uint64_t, KeyOfRecord> seen_;
  std::uint32_t file_ = 0;
  std::uint32_t line_ = 0;
};

int ListedCatalogue::Load(const std::vector<SearchRoot>& roots) {
  dictionary_.Group = kDefaultGroup;
  ZORRscCatalog reader;
  int loaded = 0;
  {
    Registration registration(*this);
    try {
      loaded = reader.ReadEntries(ZORString(UserTypeCatalogueName()), CataloguePathList(roots), registration);
    } catch (...) {
      registration.Rollback();
      throw;
    }
    if (reader.LoadOutcome() != ZORRscLoadOutcome::Read) {
      // What a read that did not complete handed on is dropped.
      registration.Rollback();
      records_.clear();
      files_.clear();
      if (reader.LoadRanOutOfMemory()) throw std::bad_alloc();
      return loaded;
    }
    registration.Commit();
  }
  PutInIndexOrder();
  ZORPLMUserTypeIndex userTypes;  // views the dictionary's records
  userTypes.Build(dictionary_.EntryIndex);
  inForce_.resize(records_.size());
  for (std::size_t i = 0; i < records_.size(); ++i) inForce_[i] = userTypes.Find(UserType(i)) == records_[i].entry;
  return loaded;
}

// The records come in registration order; index order visits the
// dictionary's index keys in order and each one's list in order. Each record
// is tied to its place through its entry, then moved there in place.
void ListedCatalogue::PutInIndexOrder() {
  std::vector<std::uint32_t> target(records_.size(), kUnplaced);  // registration position -> index position
  std::uint32_t placed = 0;
  {
    // Registration positions by entry (std::less: a total order on any
    // pointers), four bytes each: this runs while everything else is held.
    const auto entryOf = [this](std::uint32_t position) { return records_[position].entry; };
    const std::less<const ZORPLMUserTypeEntry*> before;
    std::vector<std::uint32_t> byEntry(records_.size());
    for (std::size_t i = 0; i < byEntry.size(); ++i) byEntry[i] = static_cast<std::uint32_t>(i);
    std::sort(byEntry.begin(), byEntry.end(),
              [&](std::uint32_t a, std::uint32_t b) { return before(entryOf(a), entryOf(b)); });
    const ZORHashDicoS& index = dictionary_.EntryIndex;
    for (int i = 1; i <= index.Size(); ++i) {
      const auto* list = static_cast<const ZORPLMUserTypeEntryList*>(index.ValueAt(i));
      if (list == nullptr) continue;
      for (int j = 1; j <= list->Size(); ++j) {
        const ZORPLMUserTypeEntry* entry = list->EntryAt(j);
        if (entry == nullptr) continue;
        const auto found = std::lower_bound(byEntry.begin(), byEntry.end(), entry,
                                            [&](std::uint32_t a, const ZORPLMUserTypeEntry* e) {
                                              return before(entryOf(a), e);
                                            });
        if (found == byEntry.end() || entryOf(*found) != entry || target[*found] != kUnplaced) continue;
        target[*found] = placed++;
        records_[*found].indexKey = static_cast<std::uint32_t>(i);
      }
    }
  }
  // A record that no index list holds is dropped.
  KeepPlacedInTargetOrder(records_, target, placed);
}

}  // namespace plmusertype
