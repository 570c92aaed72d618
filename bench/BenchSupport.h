#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The interpreter writes its settings and sequence files into the
// application folder, which must never be the user's: a scratch folder for
// the whole run, made before the folder is first asked for.
class ScratchAppData {
public:
  ScratchAppData() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nelvo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::abort();
    }
    setenv("NELVO_APPDATA", pattern.c_str(), 1);
    path_ = pattern;
  }
  ~ScratchAppData() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  ScratchAppData(const ScratchAppData&) = delete;
  ScratchAppData& operator=(const ScratchAppData&) = delete;

private:
  std::filesystem::path path_;
};

// Reports the lines of a program handled per second over all iterations.
inline void SetLineRate(benchmark::State& state, size_t lines) {
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(lines) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

// The largest resident set the process has had so far, in bytes.
inline double PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024;
}
