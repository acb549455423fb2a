#include "ZORMsgCatalog.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "ZORMsgSearch.h"
#include "ZORRscCatalog.h"

namespace {

// The catalogues read so far, by name, for the life of the process. A reader
// never changes once it is in the map, so lookups run outside the lock.
class MsgCatalogCache {
 public:
  // The reader of catalogue, loaded on its first use; null when memory ran out
  // (then the next call tries again).
  const ZORRscCatalog* Get(const ZORString& catalogue) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = loaded_.find(catalogue.Bytes());
    if (found != loaded_.end()) return found->second.get();
    auto reader = std::make_unique<ZORRscCatalog>();
    ZORMsgEnvironment env;
    ZORMsgSearchPlan plan;
    if (ZORReadMsgEnvironment(env) == 0 || ZORPlanMsgSearch(env, plan) == 0) return nullptr;
    // A catalogue that no folder holds is kept too: it is not looked for again.
    ZORLoadMsgCatalog(catalogue, plan, *reader);
    const ZORRscCatalog* kept = reader.get();
    loaded_.emplace(catalogue.Bytes(), std::move(reader));
    return kept;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::unique_ptr<ZORRscCatalog>> loaded_;
};

MsgCatalogCache& Cache() {
  static MsgCatalogCache cache;
  return cache;
}

// Replaces "/p1" ... "/p9" by the matching parameter, in one pass: a
// parameter's own text is never scanned again.
ZORUnicodeString Substitute(const ZORUnicodeString& text, const ZORUnicodeString* parameters, int count) {
  if (parameters == nullptr || count <= 0) return text;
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
    ZORString text;
    if (reader == nullptr || reader->GetCatalogRsc(key, text) <= 0) return defaultText;
    return Substitute(ZORUnicodeString(text), parameters, parameterCount);
  } catch (...) {
    try {
      return defaultText;
    } catch (...) {
      return ZORUnicodeString();
    }
  }
}
