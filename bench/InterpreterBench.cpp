/*
 * Measures how fast the interpreter processes a generated milling program and how much heap it
 * needs per line. The global new and delete are replaced, so allocations made through them update
 * a running total and a peak. Each pass resets the interpreter and loads the program with the
 * clock stopped, then sets the peak to the current total and processes the lines in order. The
 * rise of the peak above that start gives the memory figure.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "core/CVector.h"
#include "core/WorkPieceGroup.h"
#include "interpreter/CncProcessor.h"

// The replacements below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Heap in use and its peak, counted by the replaced global allocation
// functions below, so the bench can report what a program costs per line.
namespace {

std::atomic<size_t> gHeapInUse{0};
std::atomic<size_t> gHeapPeak{0};

// Adds the block's usable size rather than the requested one, because that is what can be asked
// for again when the block is freed. A null result from malloc becomes the exception that operator
// new has to throw.
void* Counted(void* p) {
  if (p == nullptr) {
    throw std::bad_alloc();
  }
  // fetch_add returns the total before the addition, so the size is added once more to get the new
  // one.
  const size_t now = gHeapInUse.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  size_t peak = gHeapPeak.load();
  // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
  // has stored one at least as high.
  while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void Uncounted(void* p) noexcept {
  if (p != nullptr) {
    // The size has to be read before the block is freed.
    gHeapInUse.fetch_sub(malloc_usable_size(p));
    std::free(p);
  }
}

}  // namespace

void* operator new(size_t size) {
  // malloc may return null for zero bytes, which Counted would take for a failure, so one byte is
  // requested.
  return Counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new[](size_t size) {
  return Counted(std::malloc(size == 0 ? 1 : size));
}
void operator delete(void* p) noexcept {
  Uncounted(p);
}
void operator delete[](void* p) noexcept {
  Uncounted(p);
}
void operator delete(void* p, size_t) noexcept {
  Uncounted(p);
}
void operator delete[](void* p, size_t) noexcept {
  Uncounted(p);
}

namespace {

using nelvo::interp::TCncProcessor;

// A milling program of `count` lines: contours of feed moves and arcs with
// comments, rapid moves, M words and a tool change every 1,000 lines.
std::vector<std::string> Program(size_t count) {
  std::vector<std::string> lines;
  lines.reserve(count);
  for (size_t i = 0; lines.size() < count; ++i) {
    const std::string n = "N" + std::to_string(i * 10) + " ";
    const double x = static_cast<double>(i % 200);
    switch (i % 10) {
      case 0:
        lines.push_back(n +
                        (i % 1000 == 0 ? "T" + std::to_string(1 + i / 1000 % 2) : "M03 S12000"));
        break;
      case 1:
        lines.push_back(n + "G00 X" + std::to_string(x) + " Y0 Z5 ; approach");
        break;
      case 2:
        lines.push_back(n + "G01 Z-1 F300");
        break;
      case 5:
        lines.push_back(n + "G02 X" + std::to_string(x + 10) + " Y10 I5 J5 (arc)");
        break;
      case 8:
        lines.push_back(n + "M08");
        break;
      case 9:
        lines.push_back(n + "G00 Z5 M09");
        break;
      default:
        lines.push_back(n + "G01 X" + std::to_string(x + 1) + " Y" + std::to_string(i % 7) +
                        " (cut)");
    }
  }
  return lines;
}

void BM_InterpretProgram(benchmark::State& state) {
  static const ScratchAppData appData;
  const std::vector<std::string> program = Program(static_cast<size_t>(state.range(0)));
  size_t peakPerRun = 0;
  {
    TCncProcessor cnc("", 20);
    nelvo::core::TWorkPieceGroup group;
    nelvo::core::TCVector aux;
    cnc.SetC0Aux(&aux);
    cnc.mSetWPG(&group);
    for (auto _ : state) {
      state.PauseTiming();
      cnc.Reset();
      cnc.GCodeList() = program;
      cnc.C0() = nelvo::core::TCVector();
      const size_t before = gHeapInUse.load();
      // Taken after the program was copied in, so that copy is part of the baseline and not of the
      // result.
      gHeapPeak = before;
      state.ResumeTiming();
      cnc.InitLineProcessing();
      for (size_t i = 0; i < program.size(); ++i) {
        cnc.ProcessLine(static_cast<int32_t>(i));
      }
      // Overwritten in each pass, so the counter reports the last one.
      peakPerRun = gHeapPeak.load() - before;
    }
  }
  const double lines = static_cast<double>(program.size());
  SetLineRate(state, program.size());
  state.counters["peak_heap_bytes_per_line"] = static_cast<double>(peakPerRun) / lines;
}
BENCHMARK(BM_InterpretProgram)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
