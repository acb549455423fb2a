// Test support: scoped changes of the process environment.
//
// ScopedEnv sets (or unsets) one variable and restores its previous state when
// it goes. An empty value is a real value: on Windows the system call is used,
// because the C runtime cannot hold a variable set to the empty text.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#if defined(_WIN32)
#  include "ZORResult.h"  // windows.h
#endif
#include "ZORGetEnv.h"

namespace zortest {

inline void SetEnv(const std::string& name, const std::optional<std::string>& value) {
#if defined(_WIN32)
  SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
#else
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
#endif
}

inline std::optional<std::string> GetEnv(const std::string& name) {
  const char* value = ZORGetEnv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)), saved_(GetEnv(name_)) {
    SetEnv(name_, value);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() { SetEnv(name_, saved_); }

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace zortest
