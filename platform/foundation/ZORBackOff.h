// ZORBackOff: how often a load that failed for a reason that may pass (memory
// ran out, a file could not be read now) is tried again.
//
// After the k-th failure in a row, the next 2^k - 1 calls (at most
// 2^kMostDoublings - 1 = 1023) answer at once as the failed load did, without
// trying; the call after them tries again. A success starts the count afresh.
// So a process short of memory does not pay for a whole read at every call,
// and still gets its catalogue once memory is back. Used by the message
// catalogue and by the library's catalogue loaders alike.
// A plain value; not synchronised (its owner's lock or thread rule applies).
#pragma once

class ZORBackOff {
 public:
  static constexpr unsigned kMostDoublings = 10;

  // True when this call is one that answers at once (and counts it).
  bool SkipThisCall() noexcept {
    if (callsToSkip_ == 0) return false;
    --callsToSkip_;
    return true;
  }
  void Failed() noexcept {
    if (failures_ < kMostDoublings) ++failures_;
    callsToSkip_ = (1u << failures_) - 1;
  }
  void Succeeded() noexcept { failures_ = callsToSkip_ = 0; }
  unsigned FailuresInARow() const noexcept { return failures_; }

 private:
  unsigned failures_ = 0;
  unsigned callsToSkip_ = 0;
};
