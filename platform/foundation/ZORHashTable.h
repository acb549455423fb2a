// ZORHashBytes and ZOROpenTable: the one hash function and the one hash table
// of the project's own indexes (the hash dictionary, the user type index, the
// compact key-to-text map).
//
// ZOROpenTable<Value, KeyOf> holds values (small, trivially copyable: an
// index, a pointer) and finds them by the text key that keyOf(value) gives;
// the table keeps no key of its own, so a slot costs sizeof(Value) and a
// lookup reads the key where its owner keeps it. Open addressing with linear
// probing over a slot array of any size (a hash is brought into range by a
// multiply and a shift, so a table built once can be sized exactly), at most
// three quarters full. Value{} marks a free slot and is never stored.
//
// Allocations: the slots are kept in pieces of at most kPieceBytes (64 KiB),
// never in one array of the whole table, so that a table of millions of
// values still loads in an address space whose largest free block is small
// (a 32-bit host process); beside them only a list of the pieces, a pointer
// per 64 KiB of slots. Growth holds the old and the new pieces at once.
//
// Failure: only growth allocates, and it throws std::bad_alloc with the table
// as it was; Add does not allocate while Size() < Room(). Threads: not
// synchronised; const operations may run concurrently on a table that no
// thread changes.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Eight bytes at a time (the last word zero-padded), each mixed in by a
// multiply, then a final avalanche so that the high bits, which pick the
// slot, depend on every byte. The value depends on the byte order of the
// machine, which is fine for a table that lives in one process. Byte by byte
// (FNV-1a), hashing was a fifth of a late type catalogue's whole load.
// Input of 64 bytes or more is first taken 32 bytes at a time by four
// independent lanes, which a processor works on side by side where one lane
// waits for each multiply, then folded into one. Pays: a catalogue of
// 100,000 entries with texts of about 500 bytes loads in 96 ms against 104
// (hyperfine, one core), since every text is hashed once for the user type
// index; catalogues of short keys are not affected.
inline std::uint32_t ZORHashBytes(std::string_view bytes) noexcept {
  constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ULL;
  std::uint64_t h = 0x6a09e667f3bcc909ULL ^ (static_cast<std::uint64_t>(bytes.size()) * kMultiplier);
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  if (left >= 64) {
    std::uint64_t lane[4] = {h, h ^ 0x243f6a8885a308d3ULL, h ^ 0x13198a2e03707344ULL, h ^ 0xa4093822299f31d0ULL};
    for (; left >= 32; at += 32, left -= 32) {
      for (int i = 0; i < 4; ++i) {
        std::uint64_t word;
        std::memcpy(&word, at + 8 * i, sizeof word);
        lane[i] = (lane[i] ^ word) * kMultiplier;
        lane[i] ^= lane[i] >> 29;
      }
    }
    for (const std::uint64_t value : lane) {
      h = (h ^ value) * kMultiplier;
      h ^= h >> 29;
    }
  }
  for (; left >= 8; at += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    h = (h ^ word) * kMultiplier;
    h ^= h >> 29;
  }
  if (left > 0) {
    // The last left bytes as the low bytes of a word (on a little-endian
    // machine), read as the key's last eight bytes shifted: copying them into
    // a zeroed word takes a call and a load right after byte stores, which
    // stalls, and this runs for every key read and every lookup.
    std::uint64_t word = 0;
    if (bytes.size() >= 8) {
      std::memcpy(&word, bytes.data() + bytes.size() - 8, sizeof word);
      word >>= 8 * (8 - left);
    } else {
      for (std::size_t i = 0; i < left; ++i) word |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
    }
    h = (h ^ word) * kMultiplier;
    h ^= h >> 29;
  }
  h ^= h >> 32;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 29;
  return static_cast<std::uint32_t>(h >> 32);
}

template <class Value, class KeyOf>
class ZOROpenTable {
 public:
  static constexpr std::size_t kPieceBytes = 64 * 1024;
  explicit ZOROpenTable(KeyOf keyOf = KeyOf()) : keyOf_(std::move(keyOf)) {}

  std::size_t Size() const noexcept { return size_; }
  // How many values fit before the next Add grows the slots.
  std::size_t Room() const noexcept { return slots_.size() * 3 / 4; }

  // The slot where a probe for hash starts, for a caller to prefetch before
  // it adds or finds a key of that hash; null while the table has no slots.
  // Growth moves it: it is a hint, not a place to keep.
  const void* HomeOf(std::uint32_t hash) const noexcept {
    return slots_.empty() ? nullptr : static_cast<const void*>(&slots_[Home(hash)]);
  }

  // The value whose key is key, or Value{}.
  Value Find(std::string_view key) const noexcept { return Find(key, ZORHashBytes(key)); }
  // The same with the key's hash (ZORHashBytes(key)) computed by the caller.
  Value Find(std::string_view key, std::uint32_t hash) const noexcept {
    assert(hash == ZORHashBytes(key));
    if (slots_.empty()) return Value{};
    for (std::size_t i = Home(hash);; i = Next(i)) {
      const Value value = slots_[i];
      if (value == Value{} || Is(value, key, hash)) return value;
    }
  }

  // Adds value, whose key the table must not hold yet.
  void Add(Value value) {
    assert(value != Value{});
    assert(Find(keyOf_(value)) == Value{});
    if (size_ + 1 > Room()) Resize(slots_.empty() ? 16 : slots_.size() * 2);
    Place(slots_, value);
    ++size_;
  }

  // Adds value unless the table holds a value of its key already: true when
  // added. One hash and one probe for both (FindOrAdd).
  bool AddIfAbsent(Value value) {
    assert(value != Value{});
    return AddUnlessPresent(keyOf_(value), [value](std::uint32_t) { return value; });
  }

  // Adds the value that make() gives unless the table holds a value of key
  // already: true when added. One hash and one probe for both (FindOrAdd);
  // make(hash) runs only when key is absent (hash: ZORHashBytes(key)) and
  // must give a value whose key is key. Grows first when full;
  // std::bad_alloc from that or from make leaves the table as it was.
  template <class Make>
  bool AddUnlessPresent(std::string_view key, Make make) {
    bool added = false;
    FindOrAdd(key, make, added);
    return added;
  }

  // The value of key when the table holds one (added false); else the value
  // that make(hash) gives, added (added true). AddUnlessPresent for a caller that
  // also wants the value it found. Same failure as AddUnlessPresent.
  template <class Make>
  Value FindOrAdd(std::string_view key, Make make, bool& added) {
    return FindOrAdd(key, ZORHashBytes(key), make, added);
  }
  // The same with the key's hash (ZORHashBytes(key)) computed by the caller.
  template <class Make>
  Value FindOrAdd(std::string_view key, std::uint32_t hash, Make make, bool& added) {
    assert(hash == ZORHashBytes(key));
    added = false;
    if (size_ + 1 > Room()) Resize(slots_.empty() ? 16 : slots_.size() * 2);
    for (std::size_t i = Home(hash);; i = Next(i)) {
      const Value held = slots_[i];
      if (held == Value{}) {
        const Value value = make(hash);
        assert(value != Value{} && Is(value, key, hash));
        slots_[i] = value;
        ++size_;
        added = true;
        return value;
      }
      if (Is(held, key, hash)) return held;
    }
  }

  // The hint of a caller that gives none.
  struct NoHint {
    void operator()(const void*) const noexcept {}
  };

  // AddIfAbsent for every value that each(visit) hands to visit, in that
  // order (the first value of a key stays), into room made beforehand
  // (Reserve): no allocation. In a large table each value costs two reads
  // that are likely cache misses: its key, where its owner keeps it, and its
  // home slot. Both are asked for ahead, by prefetches that the caller
  // supplies (the table names no compiler builtin): a value's key by
  // keyOf.Prefetch(value), when KeyOf has Prefetch, 2 × kAhead values before
  // the value is placed; its home slot by hint(slot address) kAhead values
  // before. The misses of several values then overlap instead of following
  // one another.
  template <class Each, class Hint = NoHint>
  void AddAllIfAbsent(Each each, Hint hint = Hint()) noexcept {
    constexpr std::size_t kAhead = 8;
    struct Pending {
      Value value;
      std::size_t home;
    };
    Value fetched[kAhead];  // values whose key was hinted, in order
    Pending homed[kAhead];  // values whose home slot was hinted, in order
    std::size_t seenFetched = 0;
    std::size_t seenHomed = 0;
    const auto place = [this](const Pending& p) noexcept {
      const std::string_view key = keyOf_(p.value);
      const std::uint32_t hash = HashOf(p.value);
      for (std::size_t i = p.home;; i = Next(i)) {
        if (slots_[i] == Value{}) {
          slots_[i] = p.value;
          ++size_;
          return;
        }
        if (Is(slots_[i], key, hash)) return;
      }
    };
    const auto home = [&](Value value) noexcept {
      const std::uint32_t hash = ZORHashBytes(keyOf_(value));
      if constexpr (CarriesHash<KeyOf>::value) value = keyOf_.WithHash(value, hash);
      const std::size_t at = Home(hash);
      hint(static_cast<const void*>(&slots_[at]));
      Pending& slot = homed[seenHomed % kAhead];
      if (seenHomed >= kAhead) place(slot);
      slot = Pending{value, at};
      ++seenHomed;
    };
    each([&](Value value) noexcept {
      assert(value != Value{} && size_ < Room());
      if constexpr (PrefetchesKeys<KeyOf>::value) {
        keyOf_.Prefetch(value);
        Value& slot = fetched[seenFetched % kAhead];
        if (seenFetched >= kAhead) home(slot);
        slot = value;
        ++seenFetched;
      } else {
        home(value);
      }
    });
    const std::size_t leftFetched = seenFetched < kAhead ? seenFetched : kAhead;
    for (std::size_t k = seenFetched - leftFetched; k < seenFetched; ++k) home(fetched[k % kAhead]);
    const std::size_t leftHomed = seenHomed < kAhead ? seenHomed : kAhead;
    for (std::size_t k = seenHomed - leftHomed; k < seenHomed; ++k) place(homed[k % kAhead]);
  }

  // Slots for count values at most three quarters full: exactly that many
  // when exact (a table that is built once), else at least, and at least
  // twice as many as before when the table must grow, so that a caller that
  // reserves a little more each time (once per file of a load, say) does not
  // move every value each time. Throws std::bad_alloc, leaving the table as
  // it was.
  void Reserve(std::size_t count, bool exact = false) {
    std::size_t slots = SlotsFor(count);
    if (!exact && slots <= slots_.size()) return;
    if (slots < size_ + size_ / 3 + 1) return;
    if (!exact && slots < 2 * slots_.size()) slots = 2 * slots_.size();
    Resize(slots);
  }

  // Slots as Reserve(count, true) gives them (count at least Size()), filled
  // with the values that each(visit) hands to visit, which must be every value
  // the table holds: for an owner that lists its values in the order in which
  // their keys lie in memory, which reads them faster than a walk over the
  // slots does. Throws std::bad_alloc, leaving the table as it was.
  template <class Each>
  void Rebuild(std::size_t count, Each each) {
    assert(count >= size_);
    Slots built(SlotsFor(count));
    std::size_t placed = 0;
    each([&](Value value) {
      Place(built, value);
      ++placed;
    });
    assert(placed == size_);
    (void)placed;
    slots_.swap(built);
  }

  // Keeps the values for which keep(value) holds, in the same slots: no
  // allocation.
  template <class Keep>
  void Retain(Keep keep) noexcept {
    slots_.Each([&](Value& value) {
      if (value != Value{} && !keep(value)) {
        value = Value{};
        --size_;
      }
    });
    Rehome();
  }

  // Forgets every value and gives the slots back.
  void Clear() noexcept {
    Slots().swap(slots_);
    size_ = 0;
  }

  void Swap(ZOROpenTable& other) noexcept {
    slots_.swap(other.slots_);
    std::swap(size_, other.size_);
    std::swap(keyOf_, other.keyOf_);
  }

  KeyOf& Keys() noexcept { return keyOf_; }

  // Every value, in slot order (for tests and for rebuilding).
  template <class Visit>
  void ForEach(Visit visit) const {
    slots_.Each([&](const Value& value) {
      if (value != Value{}) visit(value);
    });
  }

 private:
  // The slots, one logical array kept in pieces of kPieceSlots values.
  class Slots {
   public:
    static_assert((sizeof(Value) & (sizeof(Value) - 1)) == 0, "a piece holds a power of two of values");
    static constexpr std::size_t kPieceSlots = kPieceBytes / sizeof(Value);

    Slots() = default;
    // count free slots. Throws std::bad_alloc, freeing what it took.
    explicit Slots(std::size_t count) : count_(count) {
      pieces_.reserve((count + kPieceSlots - 1) / kPieceSlots);
      for (std::size_t left = count; left > 0;) {
        const std::size_t n = left < kPieceSlots ? left : kPieceSlots;
        std::unique_ptr<Value[]> piece(new Value[n]);
        for (std::size_t i = 0; i < n; ++i) piece[i] = Value{};
        pieces_.push_back(std::move(piece));
        left -= n;
      }
    }
    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    Value& operator[](std::size_t i) noexcept { return pieces_[i / kPieceSlots][i % kPieceSlots]; }
    const Value& operator[](std::size_t i) const noexcept { return pieces_[i / kPieceSlots][i % kPieceSlots]; }
    void swap(Slots& other) noexcept {
      pieces_.swap(other.pieces_);
      std::swap(count_, other.count_);
    }
    // visit(slot) for every slot, in order.
    template <class Visit>
    void Each(Visit visit) {
      for (std::size_t p = 0, left = count_; left > 0; ++p) {
        const std::size_t n = left < kPieceSlots ? left : kPieceSlots;
        Value* const piece = pieces_[p].get();
        for (std::size_t i = 0; i < n; ++i) visit(piece[i]);
        left -= n;
      }
    }
    template <class Visit>
    void Each(Visit visit) const {
      for (std::size_t p = 0, left = count_; left > 0; ++p) {
        const std::size_t n = left < kPieceSlots ? left : kPieceSlots;
        const Value* const piece = pieces_[p].get();
        for (std::size_t i = 0; i < n; ++i) visit(piece[i]);
        left -= n;
      }
    }

   private:
    std::vector<std::unique_ptr<Value[]>> pieces_;
    std::size_t count_ = 0;
  };

  // A KeyOf whose values carry their key's hash says so with a member
  // HashOf(value): probes then compare hashes before they read a key, and
  // growth places values without reading their keys.
  template <class K, class = void>
  struct CarriesHash : std::false_type {};
  template <class K>
  struct CarriesHash<K, std::void_t<decltype(std::declval<const K&>().HashOf(std::declval<Value>()))>>
      : std::true_type {};

  // A KeyOf whose keys lie apart from the values (a value points to its
  // owner's record) may offer a member Prefetch(value) that hints the key's
  // bytes, for AddAllIfAbsent to ask ahead.
  template <class K, class = void>
  struct PrefetchesKeys : std::false_type {};
  template <class K>
  struct PrefetchesKeys<K, std::void_t<decltype(std::declval<const K&>().Prefetch(std::declval<Value>()))>>
      : std::true_type {};

  std::uint32_t HashOf(Value value) const noexcept {
    if constexpr (CarriesHash<KeyOf>::value) {
      return keyOf_.HashOf(value);
    } else {
      return ZORHashBytes(keyOf_(value));
    }
  }
  // A KeyOf whose values do not hold their key as one run of bytes (a key
  // remembered as a record plus the bytes the record lacks) says whether a
  // value is of a key with a member Matches(value, key), which probes use
  // instead of comparing keyOf(value). Such a table is used only through
  // FindOrAdd, AddUnlessPresent, Find and growth, which need no keyOf(value)
  // when the KeyOf carries hashes too.
  template <class K, class = void>
  struct HasMatches : std::false_type {};
  template <class K>
  struct HasMatches<K, std::void_t<decltype(std::declval<const K&>().Matches(std::declval<Value>(),
                                                                               std::declval<std::string_view>()))>>
      : std::true_type {};

  bool Is(Value value, std::string_view key, std::uint32_t hash) const noexcept {
    if constexpr (CarriesHash<KeyOf>::value) {
      if (keyOf_.HashOf(value) != hash) return false;
    }
    (void)hash;
    if constexpr (HasMatches<KeyOf>::value) {
      return keyOf_.Matches(value, key);
    } else {
      return keyOf_(value) == key;
    }
  }

  std::size_t Home(std::uint32_t hash) const noexcept {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * slots_.size()) >> 32);
  }
  std::size_t Next(std::size_t i) const noexcept { return i + 1 == slots_.size() ? 0 : i + 1; }
  static std::size_t SlotsFor(std::size_t count) noexcept {
    const std::size_t slots = count + (count + 2) / 3 + 1;
    return slots < 8 ? 8 : slots;
  }

  void Place(Slots& slots, Value value) const noexcept {
    const std::size_t count = slots.size();
    std::size_t i = static_cast<std::size_t>((static_cast<std::uint64_t>(HashOf(value)) * count) >> 32);
    while (slots[i] != Value{}) i = i + 1 == count ? 0 : i + 1;
    slots[i] = value;
  }

  void Resize(std::size_t slotCount) {
    Slots grown(slotCount);
    slots_.Each([&](const Value& value) {
      if (value != Value{}) Place(grown, value);
    });
    slots_.swap(grown);
  }

  // After values were taken out: moves every value that a free slot now
  // separates from its home to the first free slot from its home, until none
  // is left behind. Each move brings a value closer to its home, so it ends.
  void Rehome() noexcept {
    bool moved = true;
    while (moved) {
      moved = false;
      for (std::size_t i = 0; i < slots_.size(); ++i) {
        const Value value = slots_[i];
        if (value == Value{}) continue;
        std::size_t j = Home(HashOf(value));
        while (j != i && slots_[j] != Value{}) j = Next(j);
        if (j != i) {
          slots_[j] = value;
          slots_[i] = Value{};
          moved = true;
        }
      }
    }
  }

  Slots slots_;
  std::size_t size_ = 0;
  KeyOf keyOf_;
};
