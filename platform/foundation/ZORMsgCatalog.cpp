#include "ZORMsgCatalog.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

#include "ZORBackOff.h"
#include "ZORMsgSearch.h"
#include "ZORRscCatalog.h"
#include "ZORTextMap.h"
#include "ZORUtf8.h"

namespace {

// Reads the message catalogue named catalogue, whole: every file of the
// search's folders, the first definition of a key winning. Read or
// NothingFound leave the texts in messages; OutOfMemory or TryLater leave
// messages empty (nothing of the failed load is kept).
ZORRscLoadOutcome ReadMessages(const ZORString& catalogue, ZORTextMap& messages) {
  ZORMsgEnvironment env;
  ZORMsgSearchPlan plan;
  ZORListValZORString folders;
  if (ZORReadMsgEnvironment(env) == 0 || ZORPlanMsgSearch(env, plan, false) == 0 ||
      ZORFindMsgFolders(plan, folders) == 0) {
    return ZORRscLoadOutcome::OutOfMemory;
  }
  ZORRscCatalog reader;
  ZORTextMap read;
  try {
    reader.ReadEntriesFromFolders(catalogue + ".msg", folders, read);
  } catch (const std::bad_alloc&) {
    return ZORRscLoadOutcome::OutOfMemory;
  }
  const ZORRscLoadOutcome outcome = reader.LoadOutcome();
  if (outcome == ZORRscLoadOutcome::Read || outcome == ZORRscLoadOutcome::NothingFound) {
    read.Finish();
    messages.Swap(read);
  }
  return outcome;
}

// The catalogues read so far, by name, for the life of the process: each only
// its winning texts (ZORTextMap), no reader, no file bytes, no shadowed
// definition. A map never changes once it is in the cache, so lookups run
// outside the lock.
class MsgCatalogCache {
 public:
  // The texts of catalogue, read on its first use; null when the read could
  // not complete (then a later call tries again).
  const ZORTextMap* Get(const ZORString& catalogue) {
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
      auto messages = std::make_unique<ZORTextMap>();
      const ZORRscLoadOutcome outcome = ReadMessages(catalogue, *messages);
      if (outcome == ZORRscLoadOutcome::OutOfMemory || outcome == ZORRscLoadOutcome::TryLater) {
        NoteFailure(catalogue.Bytes());
        return nullptr;
      }
      // A catalogue that no folder holds is kept too: it is not looked for again.
      const auto inserted = loaded_.emplace(catalogue.Bytes(), std::move(messages));
      failures_.erase(catalogue.Bytes());
      last_.store(&*inserted.first, std::memory_order_release);
      return inserted.first->second.get();
    } catch (...) {
      NoteFailure(catalogue.Bytes());
      return nullptr;
    }
  }

 private:
  using Entry = std::pair<const std::string, std::unique_ptr<ZORTextMap>>;

  // A load that could not complete keeps nothing and is tried again, but not
  // at every call (ZORBackOff).
  bool SkipAfterFailure(const std::string& catalogue) {
    const auto failed = failures_.find(catalogue);
    return failed != failures_.end() && failed->second.SkipThisCall();
  }
  void NoteFailure(const std::string& catalogue) noexcept {
    try {
      failures_[catalogue].Failed();
    } catch (...) {
      // Without room to note it, the next call simply tries again.
    }
  }

  std::mutex mutex_;
  std::unordered_map<std::string, std::unique_ptr<ZORTextMap>> loaded_;
  std::unordered_map<std::string, ZORBackOff> failures_;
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
    const ZORTextMap* messages = Cache().Get(catalogue);
    std::string_view text;
    if (messages == nullptr || !messages->Find(key.Bytes(), text)) return defaultText;
    // Decoded straight from the kept bytes, as ZORUnicodeString(ZORString) decodes.
    ZORUnicodeString message(zor::DecodeUtf8(text.data(), text.size()));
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
