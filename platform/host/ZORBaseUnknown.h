// ZORBaseUnknown: the root of every host interface, a reference-counted object
// that can be asked for its other interfaces.
//
// What a host services module provides, for every object it hands out:
// - QueryInterface(id, object): when the object offers the interface `id`, it
//   writes a pointer to that interface (seen through its ZORBaseUnknown base, so
//   that a static_cast to the interface class is valid), adds one reference for
//   the caller and returns S_OK. When it does not, it writes null and returns
//   E_NOINTERFACE. Every object offers ZORBaseUnknown::InterfaceId(). The
//   interface returned may belong to another object that stands for this one
//   (the reference taken is then on that object, and Release on the returned
//   pointer gives it back).
// - AddRef() and Release() add and give back one reference. Both are safe to
//   call from any thread at once. Their return value is the new count, for
//   information only: callers never decide anything from it.
// None of the three throws.
//
// Interfaces derive from ZORBaseUnknown without virtual inheritance; an object
// that implements several of them has several ZORBaseUnknown bases, which is
// why a pointer is always obtained through QueryInterface and never converted
// by hand between interfaces. Objects are never deleted through an interface
// pointer: the destructor is protected, the last Release decides.
#pragma once

#include "ZORHostExport.h"
#include "ZORInterfaceId.h"
#include "ZORResult.h"

class ZOR_HOST_API ZORBaseUnknown {
 public:
  static ZORInterfaceId InterfaceId() noexcept { return ZORInterfaceId{"ZORBaseUnknown"}; }

  virtual HRESULT QueryInterface(const ZORInterfaceId& id, ZORBaseUnknown*& object) = 0;
  virtual unsigned int AddRef() = 0;
  virtual unsigned int Release() = 0;

 protected:
  ZORBaseUnknown() = default;
  virtual ~ZORBaseUnknown();
};
