// The part of Google Benchmark's interface that the memory benchmark uses,
// for the 32-bit Windows build only: Debian ships Google Benchmark for the
// build machine, not for MinGW-w64. The memory benchmark runs one iteration
// and reports counters, not times, so this stand-in runs each registered case
// for its iterations (one by default), prints its counters and, with
// --benchmark_out=<file>, writes them as Google Benchmark's JSON ("benchmarks":
// name, run_type, iterations, real_time, time_unit, error_occurred,
// error_message and one member per counter), which scripts/bench reads.
// Times are not measured (real_time is 0). Other --benchmark_ flags are
// accepted and ignored, except --benchmark_filter (a substring, not a regex).
// Native builds use the real library; this folder is on no other include path.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace benchmark {

enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

struct Counter {
  Counter(double v = 0.0) : value(v) {}  // NOLINT: implicit, as in Google Benchmark
  operator double() const { return value; }
  double value;
};

class State {
 public:
  explicit State(std::size_t iterations) : iterations_(iterations) {}

  struct __attribute__((unused)) Value {};  // what `for (auto _ : state)` binds, never read
  struct Iterator {
    State* state;
    std::size_t left;
    bool operator!=(const Iterator&) const { return left > 0 && !state->skipped_; }
    void operator++() { --left; }
    Value operator*() const { return Value(); }
  };
  Iterator begin() { return Iterator{this, skipped_ ? 0 : iterations_}; }
  Iterator end() { return Iterator{this, 0}; }

  void SkipWithError(const char* message) {
    skipped_ = true;
    error_ = message;
  }
  void PauseTiming() {}
  void ResumeTiming() {}
  std::size_t iterations() const { return iterations_; }

  std::map<std::string, Counter> counters;
  bool skipped() const { return skipped_; }
  const std::string& error() const { return error_; }

 private:
  std::size_t iterations_;
  bool skipped_ = false;
  std::string error_;
};

template <class T>
inline void DoNotOptimize(T&& value) {
  asm volatile("" : : "g"(&value) : "memory");
}
inline void ClobberMemory() { asm volatile("" : : : "memory"); }

namespace internal {

class Benchmark {
 public:
  Benchmark(std::string name, std::function<void(State&)> run) : name_(std::move(name)), run_(std::move(run)) {}
  Benchmark* Iterations(std::size_t n) {
    iterations_ = n;
    return this;
  }
  Benchmark* Unit(TimeUnit unit) {
    unit_ = unit;
    return this;
  }
  const std::string& Name() const { return name_; }
  std::size_t IterationCount() const { return iterations_; }
  TimeUnit TimeUnitOf() const { return unit_; }
  void Run(State& state) const { run_(state); }

 private:
  std::string name_;
  std::function<void(State&)> run_;
  std::size_t iterations_ = 1;
  TimeUnit unit_ = kNanosecond;
};

struct Registry {
  std::vector<std::unique_ptr<Benchmark>> cases;
  std::string out;
  std::string filter;
};

inline Registry& Cases() {
  static Registry registry;
  return registry;
}

inline std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out;
}

inline const char* UnitName(TimeUnit unit) {
  switch (unit) {
    case kMicrosecond: return "us";
    case kMillisecond: return "ms";
    case kSecond: return "s";
    default: return "ns";
  }
}

}  // namespace internal

template <class F, class... Args>
internal::Benchmark* RegisterBenchmark(const char* name, F&& fn, Args&&... args) {
  auto run = [fn, args...](State& state) { fn(state, args...); };
  internal::Cases().cases.push_back(std::make_unique<internal::Benchmark>(name, run));
  return internal::Cases().cases.back().get();
}

inline void Initialize(int* argc, char** argv) {
  const char* const out = "--benchmark_out=";
  const char* const filter = "--benchmark_filter=";
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], out, std::strlen(out)) == 0) internal::Cases().out = argv[i] + std::strlen(out);
    if (std::strncmp(argv[i], filter, std::strlen(filter)) == 0) {
      internal::Cases().filter = argv[i] + std::strlen(filter);
    }
  }
}

// Runs every case whose name holds the filter; returns how many ran.
inline std::size_t RunSpecifiedBenchmarks() {
  internal::Registry& registry = internal::Cases();
  std::string json = "{\n  \"context\": {\"library\": \"stand-in\"},\n  \"benchmarks\": [";
  std::size_t ran = 0;
  for (const auto& item : registry.cases) {
    if (item->Name().find(registry.filter) == std::string::npos) continue;
    State state(item->IterationCount());
    item->Run(state);
    std::printf("%s", item->Name().c_str());
    json += std::string(ran == 0 ? "" : ",") + "\n    {\"name\": \"" + internal::Escaped(item->Name()) +
            "\", \"run_type\": \"iteration\", \"iterations\": " + std::to_string(item->IterationCount()) +
            ", \"real_time\": 0, \"time_unit\": \"" + internal::UnitName(item->TimeUnitOf()) + "\"";
    if (state.skipped()) {
      std::printf("  ERROR: %s\n", state.error().c_str());
      json += ", \"error_occurred\": true, \"error_message\": \"" + internal::Escaped(state.error()) + "\"";
    } else {
      for (const auto& counter : state.counters) {
        char number[64];
        std::snprintf(number, sizeof number, "%.17g", counter.second.value);
        std::printf("  %s=%.6g", counter.first.c_str(), counter.second.value);
        json += ", \"" + internal::Escaped(counter.first) + "\": " + number;
      }
      std::printf("\n");
    }
    json += "}";
    ++ran;
  }
  json += "\n  ]\n}\n";
  if (!registry.out.empty()) {
    if (std::FILE* file = std::fopen(registry.out.c_str(), "wb")) {
      std::fwrite(json.data(), 1, json.size(), file);
      std::fclose(file);
    } else {
      std::fprintf(stderr, "cannot write %s\n", registry.out.c_str());
    }
  }
  return ran;
}

inline void Shutdown() {}

}  // namespace benchmark
