// The attribute names and values of a user type, as two new lists that the
// caller owns.
#include <memory>
#include <new>

#include "ZORPLMUserTypeDictionary.h"

HRESULT ZORPLMUserTypeDictionary::LookupKbeInstance(const ZORString& userType, ZORListValZORString*& names,
                                                    ZORListValZORString*& values) {
  const HRESULT result = LoadUserTypeCatalog(ZORUnicodeString(), ZORUnicodeString());
  if (FAILED(result)) return result;

  ZORPLMUserTypeEntry* entry = nullptr;
  FindEntryByUserType(userType, entry);
  if (entry == nullptr) return result;

  // Built aside and handed over only when complete, so that running out of
  // memory half-way leaves the caller's pointers as they were.
  std::unique_ptr<ZORListValZORString> newNames(new (std::nothrow) ZORListValZORString);
  std::unique_ptr<ZORListValZORString> newValues(new (std::nothrow) ZORListValZORString);
  // With a list missing nothing is appended to either, so the two never
  // disagree in size.
  if (newNames != nullptr && newValues != nullptr) {
    const ZORListValZORString items = entry->GetAttributes();
    for (int i = 1; i <= items.Size(); ++i) {
      const ZORString& item = items[i];
      const int p = item.FindPosition(".", 0);
      if (p == -1) continue;
      newNames->Append(item.SubString(0, p));
      newValues->Append(item.SubString(p + 1, item.GetLengthInChar() - p - 1));
    }
  }
  names = newNames.release();
  values = newValues.release();
  return result;
}
