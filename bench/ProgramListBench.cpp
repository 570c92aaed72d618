// The program listing with a million lines: the load (one read, one model
// reset) and following the running line to the last row with one repaint.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "panels/ui/CncProgramList.h"
#include "bench/OffscreenApplication.h"

namespace {

using nelvo::panels::TCncProgramList;

constexpr int kLines = 1'000'000;

QApplication& application() { return OffscreenApplication<QApplication>(); }

// A generated program in the temporary folder, written once per run and
// removed at its end.
struct ProgramFile {
  ProgramFile()
      : path(std::filesystem::temp_directory_path() /
             ("nelvo-bench-listing-" + std::to_string(getpid()) + ".nc")) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < kLines; ++i) {
      out << 'N' << i << " G01 X" << (i % 500) << ".125 Y" << (i % 300) << ".5 F800\n";
    }
  }
  ~ProgramFile() {
    std::error_code error;
    std::filesystem::remove(path, error);
  }
  std::filesystem::path path;
};

std::string programFile() {
  static const ProgramFile file;
  return file.path.string();
}

void BM_LoadProgram(benchmark::State& state) {
  application();
  TCncProgramList list;
  list.resize(400, 600);
  for (auto _ : state) {
    list.LoadProgram(programFile());
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LoadProgram)->Unit(benchmark::kMillisecond);

void BM_AnimateLastLine(benchmark::State& state) {
  application();
  TCncProgramList list;
  list.resize(400, 600);
  list.show();
  list.LoadProgram(programFile());
  int row = 0;
  for (auto _ : state) {
    // Alternate ends so every step really moves the selection and scrolls.
    row = row == kLines - 1 ? 0 : kLines - 1;
    list.AnimateCodeLine(row);
    list.viewport()->repaint();
  }
}
BENCHMARK(BM_AnimateLastLine)->Unit(benchmark::kMicrosecond);

}  // namespace
