#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "core/CToolList.h"
#include "core/CVector.h"
#include "core/WorkPieceGroup.h"
#include "interpreter/CncProcessor.h"

namespace {

using nelvo::interp::TCncProcessor;

// A program of `count` lines made of pockets: approach, plunge, a closed
// contour of lines and an arc cut under G41, retract. Every tenth pocket
// starts the spindle anew.
std::vector<std::string> Program(size_t count) {
  std::vector<std::string> lines;
  lines.reserve(count);
  for (size_t pocket = 0; lines.size() < count; ++pocket) {
    const double x = static_cast<double>(pocket % 40) * 15;
    const double y = static_cast<double>(pocket / 40 % 40) * 20;
    const std::string x1 = std::to_string(x);
    const std::string y1 = std::to_string(y);
    const std::string x2 = std::to_string(x + 10);
    const std::string y2 = std::to_string(y + 10);
    const std::string pocketLines[] = {
        "G00 X" + x1 + " Y" + y1 + " Z5",
        "G01 Z-1 F300",
        "G41",
        "G01 X" + x2 + " Y" + y1 + " (cut)",
        "G01 X" + x2 + " Y" + y2,
        "G03 X" + x1 + " Y" + y2 + " I-5 J0",
        "G01 X" + x1 + " Y" + y1,
        "G40",
        "G01 Z5",
        pocket % 10 == 0 ? "M03 S12000" : "M08",
        "; next pocket",
    };
    for (const std::string& line : pocketLines) {
      if (lines.size() < count) {
        lines.push_back("N" + std::to_string(lines.size() * 10) + " " + line);
      }
    }
  }
  return lines;
}

// Every pass of a load, run step by step as the processing thread does:
// lines, contour offsets, repairs, knife axis and command list, with the
// tangential axis on.
void BM_PassesOfAProgram(benchmark::State& state) {
  static const ScratchAppData appData;
  const std::vector<std::string> program = Program(static_cast<size_t>(state.range(0)));
  TCncProcessor cnc("", 20);
  nelvo::core::TWorkPieceGroup group;
  nelvo::core::TCVector aux;
  cnc.SetC0Aux(&aux);
  cnc.mSetWPG(&group);
  cnc.SetSleep([](uint32_t) {});
  cnc.ToolList().Get(1)->SetDiameter(2);
  cnc.mSetCurrentTool(1);
  size_t entries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cnc.Reset();
    // Every load starts with the knife off; the program's G126 would
    // switch it on.
    cnc.Generators.mTanModeCalc.mSetEnable(true);
    cnc.GCodeList() = program;
    cnc.C0() = nelvo::core::TCVector(0, 0, 10, 0);
    state.ResumeTiming();
    cnc.InitLineProcessing();
    while (cnc.LineProcessingInfo().State != nelvo::interp::psDone) {
      cnc.RunLineProcessing();
    }
    entries = cnc.CommandList().size();
  }
  SetLineRate(state, program.size());
  state.counters["command_entries"] = static_cast<double>(entries);
  state.counters["errors"] = cnc.LogStack().ErrorCount();
}
BENCHMARK(BM_PassesOfAProgram)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
