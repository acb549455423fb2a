#include "ZORMsgCatalog.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "ZORMsgSearch.h"
#include "ZORRscCatalog.h"
#include "ZORUtf8.h"

namespace {

// The catalogues read so far, by name, for the life of the process. A reader
// never changes once it is in the map, so lookups run outside the lock.
class MsgCatalogCache {
 public:
  // The reader of catalogue, loaded on its first use; null when memory ran out
  // (then a later call tries again).
  const ZORRscCatalog* Get(const ZORString& catalogue) {
    // Callers ask for one catalogue again and again: the one asked for last is
    // found without the lock. Entries are never changed or removed once in the
    // map, their places stay through rehashing, and one is published only
    // once complete.
    const Entry* last = last_.load(std::memory_order_acquire);
    if (last != nullptr && last->first == catalogue.Bytes()) return last->second.get();

    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = loaded_.find(catalogue.Bytes());
    if (found != loaded_.end()) {
      last_.store(&*found, std::memory_order_release);
      return found->second.get();
    }
    if (SkipAfterFailure(catalogue.Bytes())) return nullptr;
    try {
      auto reader = std::make_unique<ZORRscCatalog>();
      ZORMsgEnvironment env;
      ZORMsgSearchPlan plan;
      if (ZORReadMsgEnvironment(env) == 0 || ZORPlanMsgSearch(env, plan, false) == 0 ||
          ZORLoadMsgCatalog(catalogue, plan, *reader) < 0) {
        NoteFailure(catalogue.Bytes());
        return nullptr;
      }
      // A catalogue that no folder holds is kept too: it is not looked for again.
      const auto inserted = loaded_.emplace(catalogue.Bytes(), std::move(reader));
      failures_.erase(catalogue.Bytes());
      last_.store(&*inserted.first, std::memory_order_release);
      return inserted.first->second.get();
    } catch (...) {
      NoteFailure(catalogue.Bytes());
      return nullptr;
    }
  }

 private:
  using Entry = std::pair<const std::string, std::unique_ptr<ZORRscCatalog>>;

  // A load that ran out of memory keeps nothing and is tried again, but not at
  // every call: after the k-th failure in a row the next 2^k - 1 calls (at
  // most 1023) answer at once as the failed load did, so a process short of
  // memory does not pay for the whole search at every message.
  struct Failures {
    unsigned count = 0;
    unsigned callsToSkip = 0;
  };
  bool SkipAfterFailure(const std::string& catalogue) {
    const auto failed = failures_.find(catalogue);
    if (failed == failures_.end() || failed->second.callsToSkip == 0) return false;
    --failed->second.callsToSkip;
    return true;
  }
  void NoteFailure(const std::string& catalogue) noexcept {
    try {
      Failures& failed = failures_[catalogue];
      if (failed.count < 10) ++failed.count;
      failed.callsToSkip = (1u << failed.count) - 1;
    } catch (...) {
      // Without room to note it, the next call simply tries again.
    }
  }

  std::mutex mutex_;
  std::unordered_map<std::string, std::unique_ptr<ZORRscCatalog>> loaded_;
  std::unordered_map<std::string, Failures> failures_;
  std::atomic<const Entry*> last_{nullptr};
};

MsgCatalogCache& Cache() {
  static MsgCatalogCache cache;
  return cache;
}

// Replaces "/p1" ... "/p9" by the matching parameter, in one pass: a
// parameter's own text is never scanned again. Called with parameters only.
ZORUnicodeString Substitute(const ZORUnicodeString& text, const ZORUnicodeString* parameters, int count) {
  if (count > 9) count = 9;
  const std::u16string& units = text.Units();
  std::u16string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units[i] == u'/' && i + 2 < units.size() && units[i + 1] == u'p' && units[i + 2] >= u'1' &&
        units[i + 2] < u'1' + count) {
      out += parameters[units[i + 2] - u'1'].Units();
      i += 2;
    } else {
      out += units[i];
    }
  }
  return ZORUnicodeString(std::move(out));
}

}  // namespace

ZORUnicodeString ZORMsgCatalog::BuildMessage(const ZORString& catalogue, const ZORString& key,
                                             const ZORUnicodeString* parameters, int parameterCount,
                                             const ZORUnicodeString& defaultText, const void*) {
  try {
    const ZORRscCatalog* reader = Cache().Get(catalogue);
    const char* bytes = nullptr;
    std::size_t size = 0;
    if (reader == nullptr || reader->GetCatalogText(key, bytes, size) <= 0) return defaultText;
    // Decoded straight from the reader's copy, as ZORUnicodeString(ZORString) decodes.
    ZORUnicodeString message(zor::DecodeUtf8(bytes, size));
    // Without parameters the message is the text itself, handed back without a copy.
    if (parameters == nullptr || parameterCount <= 0) return message;
    return Substitute(message, parameters, parameterCount);
  } catch (...) {
    try {
      return defaultText;
    } catch (...) {
      return ZORUnicodeString();
    }
  }
}
