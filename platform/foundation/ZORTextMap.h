// ZORTextMap: key to text, the first definition of a key winning, kept
// compactly: what a catalogue that is only ever asked by key needs to keep
// once it was read (the late type catalogue, a message catalogue).
//
// It is filled as a ZORRscEntryVisitor (ZORRscCatalog::ReadEntries hands it
// every entry), or through Add. Each key and text is stored once, as two
// lengths and the bytes, in blocks of at most kLargestBlockBytes (an entry
// larger than a sixteenth of that gets a block of its own), so no allocation
// grows with the file beyond the entry it holds; the slots of the hash table
// (ZORHashTable.h) cost 4 bytes per entry at most three quarters full, sized
// exactly by Finish.
//
// Failure: memory running out throws std::bad_alloc from Entry and Add; the
// map then holds what it held before that entry (a caller that wants all or
// nothing fills a map of its own and swaps it in). Nothing else throws.
// Ownership: the map owns its bytes; the views that Find gives stay valid
// until the map is changed, cleared or destroyed.
// Threads: not synchronised; Find may run concurrently on a map that no
// thread changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "ZORFoundationExport.h"
#include "ZORHashTable.h"
#include "ZORRscCatalog.h"

class ZOR_FOUNDATION_API ZORTextMap final : public ZORRscEntryVisitor {
 public:
  static constexpr std::size_t kFirstBlockBytes = 4 * 1024;
  static constexpr std::size_t kLargestBlockBytes = 256 * 1024;

  ZORTextMap();
  ~ZORTextMap() override;
  ZORTextMap(const ZORTextMap&) = delete;
  ZORTextMap& operator=(const ZORTextMap&) = delete;

  // Add: a key given again keeps its first text.
  void Entry(const char* key, std::size_t keySize, const char* text, std::size_t textSize) override;
  // True: the map keeps the first definition of a key itself, so a reader
  // hands it every definition and keeps no set of keys of its own.
  bool KeepsFirstDefinitions() const noexcept override;
  // Makes room in the table for more entries beyond those held, so that a
  // large read does not grow it step by step. Best effort: without memory
  // for it, nothing changes.
  void ExpectEntries(std::size_t more) noexcept override;
  // Asks for the key's home slot ahead of its Entry.
  void Upcoming(const char* key, std::size_t keySize) noexcept override;
  // Stores text under key unless key is held already. Returns true when stored.
  bool Add(std::string_view key, std::string_view text);
  // After the last entry: sizes the slots exactly and gives back the unused
  // end of the last block. Best effort: without memory for it, nothing changes.
  void Finish() noexcept;

  // The text of key: true and text set, or false and text untouched.
  bool Find(std::string_view key, std::string_view& text) const noexcept;
  std::size_t Size() const noexcept { return table_.Size(); }

  void Swap(ZORTextMap& other) noexcept;
  void Clear() noexcept;

 private:
  // A slot holds an entry's place: block number in the high bits, offset in
  // the block in the low kOffsetBits, plus one (0 is a free slot).
  static constexpr unsigned kOffsetBits = 18;
  static_assert((std::size_t{1} << kOffsetBits) >= kLargestBlockBytes, "an offset covers a block");
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t used = 0;
  };
  struct KeyOfPlace {
    const std::vector<Block>* blocks;
    std::string_view operator()(std::uint32_t place) const noexcept;
  };
  static std::string_view Read(const char* at, std::string_view& text) noexcept;
  // Where the entry of a place lies.
  static const char* At(const std::vector<Block>& blocks, std::uint32_t place) noexcept;
  char* Room(std::size_t bytes, std::uint32_t& place);
  // Visits the place of every entry, block by block in the order of their
  // bytes (each block holds whole entries only, one after the other).
  template <class Visit>
  void EachPlace(Visit visit) const;

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::vector<Block> blocks_;
  std::size_t current_ = kNone;  // the block that entries go to, other than those with a block of their own
  ZOROpenTable<std::uint32_t, KeyOfPlace> table_;
};
