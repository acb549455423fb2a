// ZORInterfaceVar<Interface>: the typed form of ZORBaseUnknown_var, common base
// of the named handles (ZORIType_var, ZORIKbeObject_var, ...).
//
// Made from an object pointer or from another handle, it queries the object
// for Interface::InterfaceId() and holds the reference that the query gave:
// null when the object is null or does not offer the interface, and in that
// case no reference is left behind. Copy, assignment, move, Reset and the null
// tests are those of ZORBaseUnknown_var; operator-> and Get() give the
// interface itself, without adding a reference.
//
// A typed handle is only ever assigned from a handle of its own type (or
// nullptr): assigning an untyped ZORBaseUnknown_var to it through a base
// reference would skip the query, and is not done.
//
// The handles named in exported signatures are classes of their own that
// derive from this template, so that symbols carry their names.
#pragma once

#include <cstddef>

#include "ZORBaseUnknown_var.h"

template <class Interface>
class ZORInterfaceVar : public ZORBaseUnknown_var {
 public:
  ZORInterfaceVar() noexcept = default;
  ZORInterfaceVar(std::nullptr_t) noexcept {}  // NOLINT: a null handle reads as nullptr
  explicit ZORInterfaceVar(ZORBaseUnknown* object) noexcept
      : ZORBaseUnknown_var(Query(object, Interface::InterfaceId()), Adopt::Reference) {}
  explicit ZORInterfaceVar(const ZORBaseUnknown_var& other) noexcept
      : ZORBaseUnknown_var(Query(other.Get(), Interface::InterfaceId()), Adopt::Reference) {}

  // The stored pointer came from a query for Interface, so it is the
  // ZORBaseUnknown base of an Interface and the downcast is exact.
  Interface* operator->() const noexcept { return static_cast<Interface*>(ZORBaseUnknown_var::Get()); }
  Interface* Get() const noexcept { return static_cast<Interface*>(ZORBaseUnknown_var::Get()); }
};
