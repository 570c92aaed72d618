/*
 * Measures how fast the preview's display lists are built from a loaded million-line program, and
 * how much memory an element takes. The load runs once: interpreter and planner work through the
 * processing thread, and the layers are set up after it ends. The benchmark then clears both
 * lists, builds them once untimed to get the element count and heap growth, and times further
 * builds.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/CamProgram.h"
#include "core/CVector.h"
#include "core/WorkPieceGroup.h"
#include "interpreter/CamProcessingThread.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "main/PreviewBuilder.h"
#include "view/Colors.h"
#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/Projection3D.h"
#include "view/View3DList.h"

namespace {

// A loaded program of a million lines and the main window's preview state.
struct TLoadedProgram {
  // The command list has to reach the planner before the thread starts, and the wait makes sure
  // the load has ended before the preview uses the interpreter.
  TLoadedProgram() : planner(50), builder(projection, layers, path, contour) {
    cnc.SetSleep([](uint32_t) {});
    planner.SetLABLen(50);
    planner.SetaI(100);
    planner.SetaII(-100);
    planner.SetG00Feed(3000);
    cnc.mSetWPG(&group);
    cnc.SetW0Position(&w0);
    cnc.GCodeList() = GeneratedCamProgram(kLines);
    planner.SetCmdList(&cnc.CommandList());
    planner.ResetBuffer();
    nelvo::interp::TCamProcessingThread thread(&cnc, &planner, [](uint32_t) {});
    thread.WaitFor();
    layers.ClearAll();
    // Gives the layers the numbers 0 to 26, all with the same look.
    for (int i = 0; i < 27; ++i) {
      layers.Add(
          std::make_unique<nelvo::view::TLayer>(i, "Layer" + std::to_string(i), nelvo::view::clLime,
                                                nelvo::view::TPenStyle::psSolid, 1, true, false));
    }
  }

  static constexpr int kLines = 1'000'000;
  nelvo::core::TWorkPieceGroup group;
  nelvo::core::TCVector w0{10.0};
  nelvo::interp::TCncProcessor cnc{"", 20};
  nelvo::interp::TLAHBuffer planner;
  nelvo::view::TProjection3D projection;
  nelvo::view::TLayerList layers;
  nelvo::view::TView3DList path;
  nelvo::view::TView3DList contour;
  // Declared last because its constructor takes the four view members above, which must exist by
  // then.
  nelvo::main::TPreviewBuilder builder;
};

// Rebuilding both display lists after a load; the arcs' chords exist from
// the first run on, as they do after the planner.
void BM_ShowCncFile(benchmark::State& state) {
  static ScratchAppData appData;
  // Static, so repeated calls share one load; it comes after appData because the scratch folder
  // has to be set before the interpreter is created.
  static TLoadedProgram program;
  program.path.Clear();
  program.contour.Clear();
  // Read with both lists cleared, so the difference after the first build covers what that build
  // leaves allocated.
  const size_t before = mallinfo2().uordblks;
  program.builder.ShowCncFile(program.cnc, true, true);
  const double elements = program.path.GetCount() + program.contour.GetCount();
  const double bytes = static_cast<double>(mallinfo2().uordblks - before);
  for (auto _ : state) {
    program.builder.ShowCncFile(program.cnc, true, true);
  }
  // The count from the untimed build stands for each timed one: 1,000,000 elements over 3
  // iterations count as 3,000,000.
  state.counters["elements/s"] = benchmark::Counter(
      elements * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bytes/element"] = elements > 0 ? bytes / elements : 0;
  state.counters["elements"] = elements;
}
BENCHMARK(BM_ShowCncFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
