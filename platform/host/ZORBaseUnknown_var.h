// ZORBaseUnknown_var: a handle that holds one reference to a host object and
// gives it back when it goes.
//
// - A default-made (or nullptr-made) handle is null and holds nothing.
// - Made from a pointer, it adds a reference of its own (the pointer's owner
//   keeps its reference and still releases it); a null pointer gives a null
//   handle. The typed handles (ZORInterfaceVar and the ZORI..._var classes)
//   query instead, and are null when the object does not offer the interface.
// - A copy adds a reference; assignment takes the new reference before giving
//   back the old one, so self-assignment is safe; a move transfers the
//   reference and leaves the source null. Reset() and assigning nullptr give the
//   reference back now.
// - operator-> and Get() give the object without adding a reference; the
//   pointer is valid while the handle holds it.
// Nothing here throws. One handle is not to be changed by two threads at once;
// different handles to one object may be used on different threads.
#pragma once

#include <cstddef>

#include "ZORBaseUnknown.h"
#include "ZORHostExport.h"
#include "ZORInterfaceId.h"

class ZOR_HOST_API ZORBaseUnknown_var {
 public:
  ZORBaseUnknown_var() noexcept = default;
  ZORBaseUnknown_var(std::nullptr_t) noexcept {}  // NOLINT: a null handle reads as nullptr
  explicit ZORBaseUnknown_var(ZORBaseUnknown* object) noexcept;
  ZORBaseUnknown_var(const ZORBaseUnknown_var& other) noexcept;
  ZORBaseUnknown_var(ZORBaseUnknown_var&& other) noexcept;
  ZORBaseUnknown_var& operator=(const ZORBaseUnknown_var& other) noexcept;
  ZORBaseUnknown_var& operator=(ZORBaseUnknown_var&& other) noexcept;
  ZORBaseUnknown_var& operator=(std::nullptr_t) noexcept;
  ~ZORBaseUnknown_var();

  ZORBaseUnknown* operator->() const noexcept { return object_; }
  ZORBaseUnknown* Get() const noexcept { return object_; }

  bool IsNull() const noexcept { return object_ == nullptr; }
  explicit operator bool() const noexcept { return object_ != nullptr; }
  bool operator!() const noexcept { return object_ == nullptr; }
  friend bool operator==(const ZORBaseUnknown_var& handle, std::nullptr_t) noexcept { return handle.IsNull(); }
  friend bool operator!=(const ZORBaseUnknown_var& handle, std::nullptr_t) noexcept { return !handle.IsNull(); }
  friend bool operator==(std::nullptr_t, const ZORBaseUnknown_var& handle) noexcept { return handle.IsNull(); }
  friend bool operator!=(std::nullptr_t, const ZORBaseUnknown_var& handle) noexcept { return !handle.IsNull(); }

  // Gives the reference back now; the handle is null afterwards.
  void Reset() noexcept;

 protected:
  enum class Adopt { Reference };
  // Takes over a reference that the caller already holds (from a query).
  ZORBaseUnknown_var(ZORBaseUnknown* referenced, Adopt) noexcept : object_(referenced) {}
  // Asks `object` for `id`: the interface with one added reference, or null
  // (also for a null object, and when the object answers success with null).
  static ZORBaseUnknown* Query(ZORBaseUnknown* object, const ZORInterfaceId& id) noexcept;

 private:
  ZORBaseUnknown* object_ = nullptr;
};
