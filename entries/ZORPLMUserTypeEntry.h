// ZORPLMUserTypeEntry: the record that one user type catalogue entry becomes.
//
// It keeps the parts that the key parser reads from the catalogue key
// (qualifier, name, suffix, attribute items "name.value") and the catalogue
// text, the user type. Records live on the heap, are filled once by the entry
// registration right after construction, are owned by the module dictionary
// from the moment they are filed, and are destroyed only when it is. They are
// never copied. Getters return independent copies; setters replace the field.
// Read-only after registration, so concurrent readers are safe.
#pragma once

#include "ZORListValZORString.h"
#include "ZORPLMUserTypeName.h"
#include "ZORString.h"

class ZORPLMUserTypeEntry {
 public:
  ZORPLMUserTypeEntry();
  ~ZORPLMUserTypeEntry();
  ZORPLMUserTypeEntry(const ZORPLMUserTypeEntry&) = delete;
  ZORPLMUserTypeEntry& operator=(const ZORPLMUserTypeEntry&) = delete;

  ZORListValZORString GetAttributes() const { return Attributes; }
  ZORPLMUserTypeName GetUserType() const { return UserType; }
  ZORString GetName() const { return Name; }
  ZORString GetSuffix() const { return Suffix; }

  void SetAttributes(ZORListValZORString attributes) { Attributes = std::move(attributes); }
  void SetUserType(ZORPLMUserTypeName userType) { UserType = std::move(userType); }
  void SetQualifier(ZORString qualifier) { Qualifier = std::move(qualifier); }
  void SetName(ZORString name) { Name = std::move(name); }
  void SetSuffix(ZORString suffix) { Suffix = std::move(suffix); }

  // Without copies, for the scan over every record and for tools.
  bool HasUserType(const ZORString& text) const noexcept { return UserType.Equals(text); }
  const ZORString& QualifierText() const noexcept { return Qualifier; }
  const ZORListValZORString& AttributeItems() const noexcept { return Attributes; }

 private:
  ZORString Qualifier;
  ZORString Name;
  ZORString Suffix;
  ZORListValZORString Attributes;
  ZORPLMUserTypeName UserType;
};
