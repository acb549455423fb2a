#include "ZORPLMUserTypeEntry.h"

ZORPLMUserTypeEntry::ZORPLMUserTypeEntry() {
  Qualifier = "";
  Suffix = "";
  Name = "";
}

ZORPLMUserTypeEntry::~ZORPLMUserTypeEntry() = default;
