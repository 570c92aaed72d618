#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "core/CVector.h"
#include "core/CncArcs.h"
#include "core/CncBase.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "interpreter/LAHBuffer.h"

namespace nelvo::interp::test {

// A command list built by hand, as the interpreter would flatten it: the
// program owns its objects and hands the planner the list of references.
// Moves run on from the last end point; line numbers count the entries.
class PlannerProgram {
public:
  core::TCncRefList list;

  void F(int32_t feedMmPerMin) {
    add(std::make_unique<core::TCncF>(next(), next(), "F", feedMmPerMin));
  }
  core::TCncExG01& G01(double x, double y, double z = 0, double a = 0) {
    return move<core::TCncExG01>(x, y, z, a);
  }
  core::TCncExG00& G00(double x, double y, double z = 0, double a = 0) {
    return move<core::TCncExG00>(x, y, z, a);
  }
  // A move of a tool-change sequence.
  core::TCncExG01& Sequence(double x, double y, double z = 0) {
    core::TCncExG01& m = G01(x, y, z);
    m.SetState(core::sfIgnoreToolHeightCorrectionZ, true);
    return m;
  }
  // A whole clockwise arc about (mx, my), as with arc approximation off.
  void G02(double x, double y, double mx, double my) {
    const core::TCVector end(x, y, position.z(), position.a());
    add(std::make_unique<core::TCncExG02>(next(), next(), position, end,
                                          core::TCVector(mx, my, position.z())));
    position = end;
  }
  void G04(int32_t ms) { add(std::make_unique<core::TCncG04>(next(), next(), "G04", 4, ms)); }
  void M(int32_t number) { add(std::make_unique<core::TCncM>(next(), next(), "M", number)); }
  void add(std::unique_ptr<core::TCncBase> entry) {
    list.push_back(entry.get());
    owned.push_back(std::move(entry));
  }
  const core::TCVector& Position() const { return position; }

private:
  template <class T>
  T& move(double x, double y, double z, double a) {
    const core::TCVector end(x, y, z, a);
    auto m = std::make_unique<T>(next(), next(), position, end);
    T& result = *m;
    add(std::move(m));
    position = end;
    return result;
  }
  int32_t next() { return static_cast<int32_t>(owned.size()); }

  core::TCncObjectList owned;
  core::TCVector position;
};

// Planner settings of one run, in the units of the settings file.
struct PlannerSettings {
  int32_t depth = 50;
  double dvMax = 0.5;     // mm/s
  double a1 = 100;        // mm/s^2
  double a2 = -100;       // mm/s^2
  double g00Feed = 1000;  // mm/min
};

inline void Configure(TLAHBuffer& planner, const PlannerSettings& settings,
                      const core::TCncRefList* list) {
  planner.SetLABLen(settings.depth);
  planner.SetdvMax(core::TCVector(settings.dvMax));
  planner.SetaI(settings.a1);
  planner.SetaII(settings.a2);
  planner.SetG00Feed(settings.g00Feed);
  planner.SetCmdList(list);
  planner.ResetBuffer();
}

// Steps the planner until it finishes; the number of steps taken. A planner
// that never finishes ends the run after a bound instead of hanging it.
inline int RunToEnd(TLAHBuffer& planner, int maxSteps = 1'000'000) {
  int steps = 0;
  while (!planner.finished() && steps < maxSteps) {
    planner.Process();
    ++steps;
  }
  return steps;
}

}  // namespace nelvo::interp::test
