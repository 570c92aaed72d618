// Whatever the program and the settings, what the planner leaves in the moves
// must be something a machine can run: within the feed, within the
// acceleration over the distances the profile claims, meeting its neighbours
// at one speed, and standing still where the machine stops.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "interpreter/LAHBuffer.h"
#include "tests/interpreter/PlannerProgram.h"

namespace nelvo::interp {
namespace {

using core::TCncBase;
using core::TCncExG01;
using test::PlannerProgram;
using test::PlannerSettings;

// Builds programs of moves, plans each one under 16 combinations of depth, jump limit and
// deceleration, and checks the speeds and positions the planner wrote into the moves against
// physical rules. PlannedMoves turns the finished list into records in mm/s that carry a stop
// flag, and Violation then walks them in order, testing each move alone and each pair of
// neighbours, and returns the first broken rule as text. An empty text therefore means a pass. The
// tolerance is absolute and serves speeds, squared speeds and positions alike.
constexpr double kTolerance = 1e-6;

// The builder runs again for each settings combination, because the planner writes its results
// into the moves and a planned list would carry them into the next run.
struct NamedProgram {
  std::string name;
  std::function<void(PlannerProgram&)> build;
};

void ZigZag(PlannerProgram& p) {
  p.F(600);
  for (int i = 1; i <= 30; ++i) {
    p.G01(5 * i, (i % 2) * 5);
  }
}

// Braking from 20 mm/s at 100 mm/s² takes 2 mm, which is more than 100 of these chords, so even a
// window of 50 cannot see a full braking distance.
void FineChords(PlannerProgram& p) {
  p.F(1200);
  for (int i = 1; i <= 600; ++i) {
    const double x = 0.01 * i;
    p.G01(x, 0.5 * std::sin(x * 3));
  }
}

void LongLines(PlannerProgram& p) {
  p.F(3000);
  p.G01(500, 0);
  p.G01(500, 500);
  p.G01(0, 500, -2);
  p.G01(0, 0, -2);
}

// The direction along x flips from +1 to -1, so the axis jumps by twice the junction speed: a
// dvMax of 0.5 allows only 0.25 mm/s there.
void Reversals(PlannerProgram& p) {
  p.F(600);
  for (int i = 0; i < 12; ++i) {
    p.G01(i % 2 == 0 ? 10 : 0, 0);
  }
}

// Neighbouring chords turn by 1 degree, about 0.0175 of the speed. At 15 mm/s that is a jump of
// 0.26 mm/s, below both dvMax values, while the entry from the straight line is nearly a right
// angle.
void CircleAsChords(PlannerProgram& p) {
  p.F(900);
  p.G01(20, 0);
  for (int i = 1; i <= 360; ++i) {
    const double phi = i * std::numbers::pi / 180;
    p.G01(20 * std::cos(phi), 20 * std::sin(phi));
  }
}

// The two moves under one feed form a corner that the jump rule covers; the junctions where the
// feed changes are checked for equal speed only.
void RisingAndFallingFeeds(PlannerProgram& p) {
  const int feeds[] = {100, 2000, 300, 6000, 50, 1200, 1200, 400};
  double x = 0;
  for (int feed : feeds) {
    p.F(feed);
    x += 3;
    p.G01(x, 0);
    p.G01(x, 2);
  }
}

void Rapids(PlannerProgram& p) {
  p.F(600);
  for (int i = 1; i <= 10; ++i) {
    p.G00(10 * i, 0, 5);
    p.G01(10 * i, 0, -1);
    p.G01(10 * i + 4, 3, -1);
    p.G00(10 * i + 4, 3, 5);
  }
}

void ToolChangeMidway(PlannerProgram& p) {
  p.F(800);
  p.G01(10, 0);
  p.G01(10, 10);
  p.Sequence(10, 10, 50);
  p.Sequence(0, 0, 50);
  p.Sequence(0, 0, 1e-6 + 50);  // too short to plan, flagged all the same
  p.Sequence(0, 0, 0);
  p.G01(10, 0);
  p.G01(20, 5);
}

// The whole arc starts and ends at (20, 0) between two moves along +x, so only the arc itself
// forces the stop there.
void ArcAndDwell(PlannerProgram& p) {
  p.F(600);
  p.G01(10, 0);
  p.G01(20, 0);
  p.G02(20, 0, 25, 0);
  p.G01(30, 0);
  p.G01(30, 10);
  p.G04(200);
  p.G01(40, 10);
  p.M(0);
  p.G01(40, 20);
}

// Lengths from microns to half a metre, four axes, changing feeds, rapids
// and moves too short to plan.
void RandomWalk(PlannerProgram& p, unsigned seed) {
  // A fixed seed repeats the walk on one standard library; the distributions may give other
  // numbers on another.
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> feed(20, 6000);
  std::uniform_int_distribution<int> kind(0, 19);
  const double lengths[] = {1e-6, 0.001, 0.02, 0.5, 5, 40, 500};
  std::uniform_int_distribution<size_t> pick(0, std::size(lengths) - 1);
  for (int i = 0; i < 300; ++i) {
    const int k = kind(random);
    if (k == 0) {
      p.F(feed(random));
      continue;
    }
    core::TCVector d(unit(random), unit(random), unit(random) * 0.3, unit(random) * 0.1);
    // Scales the random direction to the picked length; the lower bound avoids a division by zero
    // for a null vector.
    d.Mul(core::TCVector(lengths[pick(random)] / std::max(d.Distance(), 1e-12)));
    core::TCVector end = p.Position();
    end.AddOfs(d);
    if (k == 1) {
      p.G00(end.x(), end.y(), end.z(), end.a());
    } else {
      p.G01(end.x(), end.y(), end.z(), end.a());
    }
  }
}

std::vector<NamedProgram> Programs() {
  std::vector<NamedProgram> programs = {
      {"zig-zag", ZigZag},
      {"0.01 mm chords", FineChords},
      {"500 mm lines", LongLines},
      {"reversals", Reversals},
      {"circle as chords", CircleAsChords},
      {"rising and falling feeds", RisingAndFallingFeeds},
      {"rapids", Rapids},
      {"tool change midway", ToolChangeMidway},
      {"whole arc and dwell", ArcAndDwell},
  };
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    // The seed is captured by value, since the builder is called after this loop has ended.
    programs.push_back({"random walk " + std::to_string(seed),
                        [seed](PlannerProgram& p) { RandomWalk(p, seed); }});
  }
  return programs;
}

// a1 stays at 100 while a2 also takes -30, so mixing them up would show: stopping from 10 mm/s
// takes 0.5 mm at 100 but 1.67 mm at 30.
std::vector<PlannerSettings> AllSettings() {
  std::vector<PlannerSettings> all;
  for (int depth : {1, 2, 3, 50}) {
    for (double dvMax : {0.5, 10.0}) {
      for (double a2 : {-100.0, -30.0}) {
        all.push_back(PlannerSettings{.depth = depth, .dvMax = dvMax, .a1 = 100, .a2 = a2});
      }
    }
  }
  return all;
}

// One planned move in mm/s, as the invariants read it.
struct Planned {
  const TCncExG01* move;
  double vI, vII, vIII, F, L;
  // The machine stands still before it (start, barrier, sequence move).
  bool stopBefore;
};

// Moves of 1e-5 mm or less drop out, because the planner leaves their speeds unplanned and they
// would fail the acceleration rule. Arcs fail the exact class test.
bool IsPlanned(const TCncBase* entry) {
  return (core::IsExactly<TCncExG01>(entry) || core::IsExactly<core::TCncExG00>(entry)) &&
         static_cast<const TCncExG01*>(entry)->mGetsIII() > 1e-5;
}

bool StopsTheMachine(const TCncBase* entry) {
  const auto* m = core::ExactCast<core::TCncM>(entry);
  return core::IsExactly<core::TCncExG02>(entry) || core::IsExactly<core::TCncExG03>(entry) ||
         core::IsExactly<core::TCncG04>(entry) || (m != nullptr && m->mValue == 0);
}

bool IsSequence(const TCncBase* entry) {
  return (entry->mFlags & core::sfIgnoreToolHeightCorrectionZ) != 0;
}

// The stop flag starts true, as the machine begins at rest, and survives skipped entries until a
// planned move takes it. A sequence move sets it for itself and its successor: in the tool change
// program the flags run true, false, true, true, true, true, false, with the tiny move left out.
std::vector<Planned> PlannedMoves(const core::TCncRefList& list) {
  std::vector<Planned> planned;
  bool stop = true;
  for (const TCncBase* entry : list) {
    if (StopsTheMachine(entry)) {
      stop = true;
    }
    if (!IsPlanned(entry)) {
      continue;
    }
    const auto* m = static_cast<const TCncExG01*>(entry);
    const bool sequence = IsSequence(entry);
    // The three speeds are stored in mm/min but mF already in mm/s, so only the speeds are
    // divided: F600 gives an mF of 10.
    planned.push_back(
        {m, m->mvI / 60, m->mvII / 60, m->mvIII / 60, m->mF, m->mGetsIII(), stop || sequence});
    stop = sequence;
  }
  return planned;
}

std::string Describe(const Planned& p) {
  std::ostringstream text;
  text.precision(10);
  text << p.move->GetCommandStr() << " vI " << p.vI << " vII " << p.vII << " vIII " << p.vIII
       << " F " << p.F << " sI " << p.move->msI << " sII " << p.move->msII << " L " << p.L;
  return text.str();
}

// The first rule a planned move breaks, or "".
std::string MoveViolation(const Planned& p, const PlannerSettings& s) {
  const double sI = p.move->msI;
  const double sII = p.move->msII;
  const auto fail = [&](const char* rule) { return std::string(rule) + ": " + Describe(p); };
  if (std::max({p.vI, p.vII, p.vIII}) > p.F + kTolerance) {
    return fail("faster than the feed");
  }
  if (p.vII < std::max(p.vI, p.vIII) - kTolerance) {
    return fail("cruise below entry or exit");
  }
  if (sI < -kTolerance || sII < sI - kTolerance || sII > p.L + kTolerance) {
    return fail("profile positions out of order");
  }
  // Over a ramp v² = v0² + 2as, so reaching 10 mm/s from rest at 100 mm/s² needs an sI of at least
  // 0.5 mm. Gentler ramps pass.
  if (p.vII * p.vII > p.vI * p.vI + 2 * s.a1 * sI + kTolerance) {
    return fail("accelerates harder than a1");
  }
  if (p.vII * p.vII - p.vIII * p.vIII > 2 * std::fabs(s.a2) * (p.L - sII) + kTolerance) {
    return fail("brakes harder than a2");
  }
  return "";
}

// Needs a length above 0, which PlannedMoves ensures by its filter.
core::TCVector Direction(const TCncExG01& m) {
  core::TCVector d(*m.mP1, *m.mP2);
  d.Mul(core::TCVector(1 / m.mGetsIII()));
  return d;
}

std::string JunctionViolation(const Planned& a, const Planned& b, const PlannerSettings& s) {
  const auto fail = [&](const char* rule) {
    return std::string(rule) + ":\n  " + Describe(a) + "\n  " + Describe(b);
  };
  // At a stop both speeds must be 0, which settles the junction; direction and feed no longer
  // matter.
  if (b.stopBefore) {
    return a.vIII > kTolerance || b.vI > kTolerance ? fail("moving where the machine stops") : "";
  }
  if (std::fabs(a.vIII - b.vI) > kTolerance) {
    return fail("speed jumps between moves");
  }
  if (a.F == b.F) {
    const core::TCVector ua = Direction(*a.move);
    const core::TCVector ub = Direction(*b.move);
    for (int i = 0; i < core::MaxAxis; ++i) {
      // The check above has shown one common speed at the junction, so b.vI scales both
      // directions. From +x to +y at 0.5 mm/s, x and y each jump by 0.5.
      if (std::fabs(ub.GetItem(i) - ua.GetItem(i)) * b.vI > s.dvMax + kTolerance) {
        return fail("an axis jumps by more than dvMax");
      }
    }
  }
  return "";
}

std::string Violation(const core::TCncRefList& list, const PlannerSettings& s) {
  const std::vector<Planned> planned = PlannedMoves(list);
  if (planned.empty()) {
    return "";
  }
  if (planned.front().vI > kTolerance || planned.back().vIII > kTolerance) {
    return "moving at the start or the end";
  }
  for (size_t i = 0; i < planned.size(); ++i) {
    if (std::string v = MoveViolation(planned[i], s); !v.empty()) {
      return v;
    }
    if (i + 1 < planned.size()) {
      if (std::string v = JunctionViolation(planned[i], planned[i + 1], s); !v.empty()) {
        return v;
      }
    }
  }
  return "";
}

std::string Name(const PlannerSettings& s) {
  char text[96];
  std::snprintf(text, sizeof text, "depth %d, dvMax %g, a %g/%g", s.depth, s.dvMax, s.a1, s.a2);
  return text;
}

TEST(LAHBufferPropertyTest, EveryPlannedProgramIsRunnable) {
  std::filesystem::remove(core::AppDataDir() + "LAHProcessor.ini");
  for (const NamedProgram& program : Programs()) {
    for (const PlannerSettings& settings : AllSettings()) {
      SCOPED_TRACE(program.name + ", " + Name(settings));
      PlannerProgram p;
      program.build(p);
      TLAHBuffer planner(50);
      int raised = 0;
      planner.OnFinished = [&](const void*) { ++raised; };
      test::Configure(planner, settings, &p.list);
      try {
        test::RunToEnd(planner, 100'000);
      } catch (const std::exception& e) {
        // A throwing combination is recorded and the remaining ones still run, whereas the
        // assertion below ends the whole test.
        ADD_FAILURE() << e.what();
        continue;
      }
      ASSERT_TRUE(planner.finished());
      EXPECT_EQ(raised, 1);
      EXPECT_EQ(Violation(p.list, settings), "");
    }
  }
}

}  // namespace
}  // namespace nelvo::interp
