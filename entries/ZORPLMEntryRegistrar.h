// ZORPLMEntryRegistrar: the registration of user type entries. Every entry
// that it files becomes its own record (ZORPLMUserTypeEntry), filed at the
// end of the ZORPLMUserTypeEntryList of its index key; records are never
// merged, and no null slot is ever filed. As a reader's visitor it files the
// first definition of each catalogue key only and remembers the keys it filed
// (ZORPLMFiledKeys), so that the reader needs no set of its own; File files
// whatever it is given.
//
// Index key: [marker] group "_" Name "." Suffix, where Name and Suffix are
// those that the key parser (ZORPLMUserTypeKey) reads from the catalogue key,
// and the marker is "AdditionnalPropagation" when the catalogue key holds that
// text anywhere. IndexKey below is the one statement of this rule.
//
// Built with the module dictionary's group and entry index (index key to a
// ZORPLMUserTypeEntryList*), and a store in which the new records and lists
// are built. It is a ZORRscEntryVisitor, so a reader hands it a catalogue's
// entries as it reads them. What it files is provisional until Commit;
// Rollback takes the index back to where it stood at construction or at the
// last Commit (new keys forgotten, new lists destroyed, older lists cut back
// to their committed size), without allocating. The records and lists that a
// rollback drops stay in the store until the store is released: a load builds
// them in a store of its own and releases it when the load fails.
//
// Failure: memory running out throws std::bad_alloc from File (and Entry), as
// everywhere in the entries layer;
// that entry is then not filed at all, and what was filed before it stays
// until Rollback. Ownership: the registrar owns nothing; the index and the
// store outlive it and group stays unchanged while it files.
// Not synchronised: one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ZORHashDicoS.h"
#include "ZORPLMEntryStore.h"
#include "ZORPLMFiledKeys.h"
#include "ZORPLMUserTypeKey.h"
#include "ZORPLMUserTypeEntryList.h"
#include "ZORRscCatalog.h"

class ZORPLMEntryRegistrar final : public ZORRscEntryVisitor {
 public:
  static constexpr std::string_view kPropagationMarker = "AdditionnalPropagation";

  ZORPLMEntryRegistrar(std::string_view group, ZORHashDicoS& index, ZORPLMEntryStore& store) noexcept;
  // Neither commits nor rolls back: its owner decides.
  ~ZORPLMEntryRegistrar() override;
  ZORPLMEntryRegistrar(const ZORPLMEntryRegistrar&) = delete;
  ZORPLMEntryRegistrar& operator=(const ZORPLMEntryRegistrar&) = delete;

  // A reader's entry: filed unless its catalogue key was filed already by
  // an earlier Entry since construction or the last ForgetKeys (the first
  // definition of a key stands, as in the reader's own first-definition
  // set, which a reader then does without).
  void Entry(const char* key, std::size_t keySize, const char* text, std::size_t textSize) override;
  bool KeepsFirstDefinitions() const noexcept override { return true; }
  // Also ExpectMore(more), and room in the set of filed keys.
  void ExpectEntries(std::size_t more) noexcept override;
  // About how many more entries (Entry or File calls) are to come, so that
  // the index, when it must grow, grows to room for that many new keys
  // rather than to twice its size. A hint only: more entries than told are
  // filed as well, the index then growing as it does without a hint.
  void ExpectMore(std::size_t more) noexcept { expectedLeft_ = more; }
  void Upcoming(const char* key, std::size_t keySize) noexcept override;
  // Forgets which catalogue keys Entry has filed (what was filed stays):
  // once a load has read its last file, that memory is better given back.
  void ForgetKeys() noexcept { filed_.Release(); }
  // Files one entry: catalogue key and text (the user type, kept unchanged),
  // whether or not its key was filed before. Returns the record filed.
  const ZORPLMUserTypeEntry* File(std::string_view key, std::string_view text);
  // Makes what was filed so far part of the index for good.
  void Commit() noexcept;
  // Undoes everything filed since construction or the last Commit.
  void Rollback() noexcept;

  // The index key of an entry whose catalogue key is key and whose key parts
  // are name and suffix, under group, into out.
  static void IndexKey(std::string_view key, std::string_view group, std::string_view name, std::string_view suffix,
                       std::string& out);

 private:
  // What filing a key needs of it: the key's hash, its parts and its index
  // key with that key's hash. Upcoming works it out ahead of the key's Entry,
  // so that Entry finds it ready and the two lookups an entry makes (the
  // filed keys and the index) were asked for while earlier entries were
  // filed; Entry and File work it out themselves otherwise. The parts view
  // the copy of the key (or scratch), which Entry checks byte for byte
  // against the key it is given before it uses any of it.
  struct Prepared {
    Prepared() = default;
    Prepared(const Prepared&) = delete;  // key may view shortKey
    Prepared& operator=(const Prepared&) = delete;
    // The copy of the key: in shortKey when it fits, else in longKey. A
    // string assignment per entry was 1.4 % of the instructions of a whole
    // load (100,000 entries, callgrind).
    std::string_view key;
    char shortKey[192];
    std::string longKey;
    std::string scratch;
    // The index key: in shortIndexKey when it fits, else in longIndexKey.
    std::string_view indexKey;
    char shortIndexKey[128];
    std::string longIndexKey;
    ZORPLMUserTypeKey::PartViews parts;
    ZORPLMFiledKeys::Layout layout;  // of key against parts
    std::uint32_t keyHash = 0;
    std::uint32_t indexHash = 0;
  };
  static constexpr std::size_t kPrepared = 16;  // more than the reader's queue holds
  // Works out into prepared what filing key needs. Throws std::bad_alloc.
  void Prepare(std::string_view key, Prepared& prepared) const;
  // The prepared work of key when it is the next one waiting, else null
  // (and then nothing waiting is of use any more: the entries came in
  // another order than told).
  Prepared* TakePrepared(std::string_view key) noexcept;
  // Makes room in the index for one more key. When the index must grow
  // for it and the reader's guess says fewer keys can still come than a
  // doubling would make room for, it grows to room for those only. Throws
  // std::bad_alloc, with the index as it was.
  void GrowIndexForOneMore();
  // Files the record of the key prepared, with text, and returns it.
  ZORPLMUserTypeEntry* FilePrepared(const Prepared& prepared, std::string_view text);

  std::string_view group_;
  ZORHashDicoS& index_;
  ZORPLMEntryStore& store_;
  int committedKeys_;                              // index keys at the last commit
  std::vector<ZORPLMUserTypeEntryList*> touched_;  // older lists appended to since
  Prepared unannounced_;                           // for a key that Upcoming did not tell
  ZORPLMFiledKeys filed_;                          // the keys that Entry filed
  // The latest guess of the entries still to come (ExpectMore), less the
  // entries handed on since: what bounds the index's next growth.
  std::size_t expectedLeft_ = 0;
  Prepared prepared_[kPrepared];                   // a ring: the oldest at preparedFirst_
  std::size_t preparedFirst_ = 0;
  std::size_t preparedCount_ = 0;
};
