// zorsim::Journal: the mutable part of a simulated host scene, shared by every
// thread that calls into it: the call records, the failure injections and the
// errors. Every member function takes the journal's lock, so any thread may
// call any of them at any time.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "ZORResult.h"
#include "ZORSimCall.h"

namespace zorsim {

enum class Mode { Normal, FailWithoutWriting, SucceedWithoutWriting, WriteAndReturn };

// What one call is to do, as the injections decided when it was recorded.
struct Effect {
  Mode mode = Mode::Normal;
  HRESULT code = S_OK;

  bool Writes() const noexcept { return mode == Mode::Normal || mode == Mode::WriteAndReturn; }
  // The call's result, given the one the model would give.
  HRESULT Result(HRESULT modelResult) const noexcept {
    switch (mode) {
      case Mode::Normal: return modelResult;
      case Mode::SucceedWithoutWriting: return S_OK;
      case Mode::FailWithoutWriting:
      case Mode::WriteAndReturn: return code;
    }
    return modelResult;
  }
};

class Journal {
 public:
  // Records the call and tells what it is to do.
  Effect Record(const char* service, std::vector<std::string> arguments);

  void Inject(const std::string& service, Mode mode, HRESULT code, const std::string& firstArgument);
  void ClearInjections();

  void Error(std::string text);
  std::vector<std::string> Errors() const;
  void ClearErrors();

  std::vector<ZORSimCall> Calls() const;
  std::vector<ZORSimCall> Calls(const std::string& service) const;
  int CallCount(const std::string& service) const;
  void ClearCalls();

 private:
  struct Injection {
    std::string service;
    std::string firstArgument;  // empty: every call
    Effect effect;
  };

  mutable std::mutex mutex_;
  std::vector<ZORSimCall> calls_;
  std::vector<Injection> injections_;
  std::vector<std::string> errors_;
};

}  // namespace zorsim
