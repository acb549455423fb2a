// ZORPLMRawReference<Interface>: the one reference that a raw out-parameter of
// the host carries (an identificator, a navigation object, a PLM dictionary
// type), given back exactly once when the guard goes out of scope, on every
// path: normal end, early return or exception.
//
// Out() hands the host the pointer slot to write into; it is null then, as the
// host services require (a reference still held is given back first). Get()
// borrows the pointer without taking a reference; it stays valid while the
// guard lives. A guard belongs to one scope and one thread: it is neither
// copied nor moved. Never throws.
#pragma once

template <class Interface>
class ZORPLMRawReference {
 public:
  ZORPLMRawReference() noexcept = default;
  ZORPLMRawReference(const ZORPLMRawReference&) = delete;
  ZORPLMRawReference& operator=(const ZORPLMRawReference&) = delete;
  ~ZORPLMRawReference() { GiveBack(); }

  Interface*& Out() noexcept {
    GiveBack();
    return pointer_;
  }
  Interface* Get() const noexcept { return pointer_; }
  bool IsNull() const noexcept { return pointer_ == nullptr; }

 private:
  void GiveBack() noexcept {
    if (pointer_ != nullptr) {
      pointer_->Release();
      pointer_ = nullptr;
    }
  }

  Interface* pointer_ = nullptr;
};
