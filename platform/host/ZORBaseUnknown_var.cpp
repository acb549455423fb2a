#include "ZORBaseUnknown_var.h"

#include <utility>

ZORBaseUnknown_var::ZORBaseUnknown_var(ZORBaseUnknown* object) noexcept : object_(object) {
  if (object_ != nullptr) object_->AddRef();
}

ZORBaseUnknown_var::ZORBaseUnknown_var(const ZORBaseUnknown_var& other) noexcept : object_(other.object_) {
  if (object_ != nullptr) object_->AddRef();
}

ZORBaseUnknown_var::ZORBaseUnknown_var(ZORBaseUnknown_var&& other) noexcept
    : object_(std::exchange(other.object_, nullptr)) {}

ZORBaseUnknown_var& ZORBaseUnknown_var::operator=(const ZORBaseUnknown_var& other) noexcept {
  // Take the new reference first: other may hold the last one to our object.
  ZORBaseUnknown* const previous = object_;
  object_ = other.object_;
  if (object_ != nullptr) object_->AddRef();
  if (previous != nullptr) previous->Release();
  return *this;
}

ZORBaseUnknown_var& ZORBaseUnknown_var::operator=(ZORBaseUnknown_var&& other) noexcept {
  if (this != &other) {
    ZORBaseUnknown* const previous = object_;
    object_ = std::exchange(other.object_, nullptr);
    if (previous != nullptr) previous->Release();
  }
  return *this;
}

ZORBaseUnknown_var& ZORBaseUnknown_var::operator=(std::nullptr_t) noexcept {
  Reset();
  return *this;
}

ZORBaseUnknown_var::~ZORBaseUnknown_var() { Reset(); }

void ZORBaseUnknown_var::Reset() noexcept {
  if (ZORBaseUnknown* const previous = std::exchange(object_, nullptr)) previous->Release();
}

ZORBaseUnknown* ZORBaseUnknown_var::Query(ZORBaseUnknown* object, const ZORInterfaceId& id) noexcept {
  if (object == nullptr) return nullptr;
  ZORBaseUnknown* found = nullptr;
  const HRESULT hr = object->QueryInterface(id, found);
  if (FAILED(hr)) {
    // A failing query must not hand out a reference; one that still wrote a
    // pointer gets its reference back rather than leaking it.
    if (found != nullptr) found->Release();
    return nullptr;
  }
  return found;
}
