/*
 * Keeps recorded calls, injected effects and error texts in three lists behind one mutex.
 * Recording a call also matches it against the injections, and the effect found goes back to the
 * caller, which has to apply it. The lists are cleared separately, so dropping the calls leaves
 * the injections in force.
 */
#include "ZORSimJournal.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace zorsim {

Effect Journal::Record(const char* service, std::vector<std::string> arguments) {
  const std::lock_guard<std::mutex> lock(mutex_);
  Effect effect;
  // Newest first, so a later injection overrides an earlier one that also matches. With no match
  // the effect stays Normal and the model's own result stands.
  for (auto it = injections_.rbegin(); it != injections_.rend(); ++it) {
    if (it->service != service) continue;
    // An injection with a first argument never matches a call that has no arguments.
    if (!it->firstArgument.empty() && (arguments.empty() || arguments.front() != it->firstArgument)) continue;
    effect = it->effect;
    break;
  }
  calls_.push_back(ZORSimCall{service, std::move(arguments)});
  return effect;
}

void Journal::Inject(const std::string& service, Mode mode, HRESULT code, const std::string& firstArgument) {
  const std::lock_guard<std::mutex> lock(mutex_);
  injections_.push_back(Injection{service, firstArgument, Effect{mode, code}});
}

void Journal::ClearInjections() {
  const std::lock_guard<std::mutex> lock(mutex_);
  injections_.clear();
}

void Journal::Error(std::string text) {
  const std::lock_guard<std::mutex> lock(mutex_);
  errors_.push_back(std::move(text));
}

// Returns a copy, because a reference would be read after the lock is released.
std::vector<std::string> Journal::Errors() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return errors_;
}

void Journal::ClearErrors() {
  const std::lock_guard<std::mutex> lock(mutex_);
  errors_.clear();
}

std::vector<ZORSimCall> Journal::Calls() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<ZORSimCall> Journal::Calls(const std::string& service) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::vector<ZORSimCall> selected;
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(selected),
               [&](const ZORSimCall& call) { return call.service == service; });
  return selected;
}

int Journal::CallCount(const std::string& service) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                        [&](const ZORSimCall& call) { return call.service == service; }));
}

void Journal::ClearCalls() {
  const std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

}  // namespace zorsim
