// ZORInterfaceId: the identifier under which an object is asked for one of its
// interfaces (ZORBaseUnknown::QueryInterface).
//
// An identifier is the interface's name, and two identifiers are equal when
// their texts are. Comparing texts rather than addresses matters on Windows,
// where every module holds its own copy of a literal: an identifier made in the
// library must match the one made in the host. Each interface gives its own
// identifier through a static InterfaceId(); nothing else makes them.
#pragma once

#include <cstring>

struct ZORInterfaceId {
  const char* name;
};

inline bool operator==(const ZORInterfaceId& a, const ZORInterfaceId& b) noexcept {
  if (a.name == b.name) return true;
  if (a.name == nullptr || b.name == nullptr) return false;
  return std::strcmp(a.name, b.name) == 0;
}
inline bool operator!=(const ZORInterfaceId& a, const ZORInterfaceId& b) noexcept { return !(a == b); }
