#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/ScratchAppData.h"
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
  for (size_t i = 0; lines.size() < count; ++i) {
    const size_t pocket = i / 11;
    const std::string x = std::to_string(static_cast<double>(pocket % 40) * 15);
    const std::string y = std::to_string(static_cast<double>(pocket / 40 % 40) * 20);
    const std::string x2 = std::to_string(static_cast<double>(pocket % 40) * 15 + 10);
    const std::string y2 = std::to_string(static_cast<double>(pocket / 40 % 40) * 20 + 10);
    const std::string n = "N" + std::to_string(i * 10) + " ";
    switch (i % 11) {
      case 0:
        lines.push_back(n + "G00 X" + x + " Y" + y + " Z5");
        break;
      case 1:
        lines.push_back(n + "G01 Z-1 F300");
        break;
      case 2:
        lines.push_back(n + "G41");
        break;
      case 3:
        lines.push_back(n + "G01 X" + x2 + " Y" + y + " (cut)");
        break;
      case 4:
        lines.push_back(n + "G01 X" + x2 + " Y" + y2);
        break;
      case 5:
        lines.push_back(n + "G03 X" + x + " Y" + y2 + " I-5 J0");
        break;
      case 6:
        lines.push_back(n + "G01 X" + x + " Y" + y);
        break;
      case 7:
        lines.push_back(n + "G40");
        break;
      case 8:
        lines.push_back(n + "G01 Z5");
        break;
      case 9:
        lines.push_back(n + (pocket % 10 == 0 ? "M03 S12000" : "M08"));
        break;
      default:
        lines.push_back("; next pocket");
    }
  }
  return lines;
}

// Every pass of a load, run step by step as the processing thread does:
// lines, contour offsets, repairs, knife axis and command list.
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
    cnc.GCodeList() = program;
    cnc.C0() = nelvo::core::TCVector(0, 0, 10, 0);
    state.ResumeTiming();
    cnc.InitLineProcessing();
    while (cnc.LineProcessingInfo().State != nelvo::interp::psDone) {
      cnc.RunLineProcessing();
    }
    entries = cnc.CommandList().size();
  }
  const double lines = static_cast<double>(program.size());
  state.counters["lines_per_second"] = benchmark::Counter(
      lines * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["command_entries"] = static_cast<double>(entries);
  state.counters["errors"] = cnc.LogStack().ErrorCount();
}
BENCHMARK(BM_PassesOfAProgram)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
