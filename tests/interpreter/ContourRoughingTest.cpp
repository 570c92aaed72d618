/*
 * Runs contour milling on small sketches and compares the moves it emits, and in places its log
 * text, with lists worked out by hand. A Job carries the parameters, Machine passes them through
 * SetParams and Process of the class that fits the sketch, and Machined collects moves and log for
 * ExpectMoves to walk through. Other tests call the processing classes directly, for refused
 * parameters, the hidden Process and values changed between the two calls. SetParams refers to the
 * caller's contour and position, so both have to live until Process returns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ContourProbe.h"
#include "core/CncArcs.h"
#include "interpreter/ClosedContourProcessing.h"
#include "interpreter/OpenContourProcessing.h"
#include "platform/Exceptions.h"

// Machining a contour milled to depth: approach, roughing passes, the
// finishing pass, lift and departure, move by move.
namespace nelvo::interp {
namespace {

using core::TCncKind;
using probe::TContourSketch;
using testing::StrEq;
using testing::ThrowsMessage;

// One expected move: its kind and end point, and for arcs the centre.
struct Step {
  // Also decides whether the centre counts: ExpectMoves reads cx and cy for ExG02 and ExG03 alone.
  TCncKind kind;
  double x, y, z;
  double cx = 0, cy = 0;
};

Step Rapid(double x, double y, double z) {
  return {TCncKind::ExG00, x, y, z};
}
Step Feed(double x, double y, double z) {
  return {TCncKind::ExG01, x, y, z};
}
Step Cw(double x, double y, double z, double cx, double cy) {
  return {TCncKind::ExG02, x, y, z, cx, cy};
}
Step Ccw(double x, double y, double z, double cx, double cy) {
  return {TCncKind::ExG03, x, y, z, cx, cy};
}

// Expects the moves in order, each starting where the one before ended
// (the first at `from`), none standing for a program line.
void ExpectMoves(const TCncObjectList& moves, const TCVector& from,
                 const std::vector<Step>& expected) {
  constexpr double kEps = 1e-9;
  // A wrong count leaves this helper at once, so the loop cannot index past the end of either
  // list; the calling test still goes on.
  ASSERT_EQ(moves.size(), expected.size());
  TCVector at = from;
  for (size_t i = 0; i < moves.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "move " << i);
    const core::TCncBase& move = *moves[i];
    const Step& s = expected[i];
    EXPECT_EQ(move.kind(), s.kind);
    EXPECT_NEAR(move.mP1->x(), at.x(), kEps);
    EXPECT_NEAR(move.mP1->y(), at.y(), kEps);
    EXPECT_NEAR(move.mP1->z(), at.z(), kEps);
    EXPECT_NEAR(move.mP2->x(), s.x, kEps);
    EXPECT_NEAR(move.mP2->y(), s.y, kEps);
    EXPECT_NEAR(move.mP2->z(), s.z, kEps);
    if (move.kind() == TCncKind::ExG02 || move.kind() == TCncKind::ExG03) {
      // Both arc kinds are read through TCncExG02, which holds only as long as an ExG03 move is a
      // TCncExG02 too.
      const auto& arc = static_cast<const core::TCncExG02&>(move);
      EXPECT_NEAR(arc.mM->x(), s.cx, kEps);
      EXPECT_NEAR(arc.mM->y(), s.cy, kEps);
    }
    EXPECT_EQ(move.mN, -1);
    EXPECT_EQ(move.mPL, -1);
    // Carries on from the actual end, not the expected one, so a single wrong end point is not
    // reported again as a wrong start of the next move.
    at = *move.mP2;
  }
}

// The parameters of a run; the line (0, 0, 0) -> (10, 0, 0) by default.
struct Job {
  TContourSketch sketch = TContourSketch(0, 0).Line(10, 0);
  TToolSide side = tsLeft;
  // With these values roughing runs at r + DeltaS = 1.5 from the contour and finishing at r = 1. T
  // is the full depth and DeltaT the depth per pass, which gives passes at -2, -4 and -5. DeltaZ
  // is the height of the rapids above the contour's start.
  double r = 1, DeltaS = 0.5, DeltaZ = 2, T = 5, DeltaT = 2;
  // Null means no extra move: the approach then starts at kCurrent and the run ends with the lift.
  // A point that is set is only borrowed and has to outlive the run.
  const TCVector* PStart = nullptr;
  const TCVector* PEnd = nullptr;
};

// Has the x and y of the default line's start but lies above the height of 2 used for rapids, so
// the first rapid moves in y and z only.
const TCVector kCurrent(0, 0, 10);

struct Machined {
  TCncObjectList path;
  core::TMessageLogger log;
};

// Through SetParams and the Process of the contour's own class.
void Machine(const Job& job, Machined& out, bool debug = false) {
  // The class has to be chosen here, since the closed class hides Process instead of overriding
  // it: a call through the base would machine a closed sketch as an open one.
  if (job.sketch.Closed()) {
    TClosedContourProcessing proc(out.path, &out.log);
    proc.SetDebugEnabled(debug);
    proc.SetParams(job.sketch.List(), kCurrent, job.PStart, job.PEnd, job.DeltaZ, job.DeltaS, job.r,
                   job.side, job.T, job.DeltaT);
    proc.Process();
  } else {
    TOpenContourProcessing proc(out.path, &out.log);
    proc.SetDebugEnabled(debug);
    proc.SetParams(job.sketch.List(), kCurrent, job.PStart, job.PEnd, job.DeltaZ, job.DeltaS, job.r,
                   job.side, job.T, job.DeltaT);
    proc.Process();
  }
}

// Depth 5 in steps of 2 takes three passes, the last only 1 deep. Each pass starts where the one
// before ended, so an odd count leaves the tool at x 10 and finishing has to run back to x 0.
TEST(ContourRoughingTest, ThreePassesThenFinishingBackward) {
  Machined out;
  TOpenContourProcessing proc(out.path, &out.log);
  proc.ProcessOpenContour(TContourSketch(0, 0).Line(10, 0).List(), kCurrent, nullptr, nullptr, 2,
                          0.5, 1, 41, 5, 2);
  ExpectMoves(out.path, kCurrent,
              {Rapid(0, 1.5, 2), Rapid(0, 1.5, 2),   // to safety height, over the path start
               Feed(0, 1.5, -2), Feed(10, 1.5, -2),  // first pass
               Feed(10, 1.5, -4), Feed(0, 1.5, -4),  // second, backward
               Feed(0, 1.5, -5), Feed(10, 1.5, -5),  // last, at full depth
               Feed(10, 1, -5), Feed(0, 1, -5),      // finishing, backward from the end
               Rapid(0, 1, 2)});
  // The log names only the coordinates that change, so the second rapid, which ends where it
  // starts, leaves a line without any.
  EXPECT_EQ(probe::LogText(out.log),
            "G00 line  P1.y: 0 P1.z: 10 P2.y: 1.5 P2.z: 2\n"
            "G00 line \n"
            "G01 line P1.z: 2 P2.z: -2\n"
            "G01 line P1.x: 0 P2.x: 10\n"
            "G01 line P1.z: -2 P2.z: -4\n"
            "G01 line P1.x: 10 P2.x: 0\n"
            "G01 line P1.z: -4 P2.z: -5\n"
            "G01 line P1.x: 0 P2.x: 10\n"
            "G01 line P1.y: 1.5 P2.y: 1\n"
            "G01 line P1.x: 10 P2.x: 0\n"
            "G00 line  P1.z: -5 P2.z: 2\n");
}

TEST(ContourRoughingTest, PassTable) {
  // Declared outside the blocks below because a Job stores only their addresses, which are read
  // when the loop at the end runs the cases.
  const TCVector start(-5, -5, 20);
  const TCVector end(20, 20, 20);
  struct Case {
    const char* what;
    Job job;
    std::vector<Step> moves;
  };
  std::vector<Case> cases;
  {
    Job job;
    // 4 / 2 gives exactly two passes, with no empty third one. The even count brings the tool back
    // to x 0, so finishing starts there and runs forward.
    job.T = 4;
    cases.push_back(
        {"two passes, then finishing forward from its start",
         job,
         {Rapid(0, 1.5, 2), Rapid(0, 1.5, 2), Feed(0, 1.5, -2), Feed(10, 1.5, -2),
          Feed(10, 1.5, -4), Feed(0, 1.5, -4), Feed(0, 1, -4), Feed(10, 1, -4), Rapid(10, 1, 2)}});
  }
  {
    Job job;
    // A step of 0 turns roughing off instead of dividing by it; the finishing pass then plunges
    // straight from 2 to -5.
    job.DeltaT = 0;
    cases.push_back(
        {"no roughing: one finishing pass at full depth",
         job,
         {Rapid(0, 1, 2), Rapid(0, 1, 2), Feed(0, 1, -5), Feed(10, 1, -5), Rapid(10, 1, 2)}});
  }
  // Expected for the allowances 0 and -0.5 alike: the last roughing pass already runs at r, so no
  // finishing pass follows and the lift starts at (10, 1).
  const std::vector<Step> roughingAtR = {Rapid(0, 1, 2),  Rapid(0, 1, 2),  Feed(0, 1, -2),
                                         Feed(10, 1, -2), Feed(10, 1, -4), Feed(0, 1, -4),
                                         Feed(0, 1, -5),  Feed(10, 1, -5), Rapid(10, 1, 2)};
  {
    Job job;
    job.DeltaS = 0;
    cases.push_back({"no allowance: roughing at r, then the lift", job, roughingAtR});
    // Roughing at r - 0.5 would cut 0.5 into the finished contour.
    job.DeltaS = -0.5;
    cases.push_back({"a negative allowance counts as none", job, roughingAtR});
  }
  {
    Job job;
    // The tool is left of a counter-clockwise square, so inside it: roughing corners lie at 1.5
    // and 8.5, finishing corners at 1 and 9. A closed path ends where it starts, so finishing can
    // run forward even after three passes.
    job.sketch = TContourSketch(0, 0).Line(10, 0).Line(10, 10).Line(0, 10).Line(0, 0);
    cases.push_back(
        {"closed square: finishing forward after an odd count",
         job,
         {Rapid(1.5, 1.5, 2), Rapid(1.5, 1.5, 2), Feed(1.5, 1.5, -2), Feed(8.5, 1.5, -2),
          Feed(8.5, 8.5, -2), Feed(1.5, 8.5, -2), Feed(1.5, 1.5, -2), Feed(1.5, 1.5, -4),
          Feed(1.5, 8.5, -4), Feed(8.5, 8.5, -4), Feed(8.5, 1.5, -4), Feed(1.5, 1.5, -4),
          Feed(1.5, 1.5, -5), Feed(8.5, 1.5, -5), Feed(8.5, 8.5, -5), Feed(1.5, 8.5, -5),
          Feed(1.5, 1.5, -5), Feed(1, 1, -5),     Feed(9, 1, -5),     Feed(9, 9, -5),
          Feed(1, 9, -5),     Feed(1, 1, -5),     Rapid(1, 1, 2)}});
  }
  {
    // A counter-clockwise half circle, the tool outside it: backward
    // passes turn clockwise.
    Job job;
    job.sketch = TContourSketch(10, 0).Ccw(-10, 0, 0, 0);
    job.side = tsRight;
    // Without allowance there is no finishing pass, and depth 4 leaves one pass forward and one
    // backward. Radius 10 plus r gives arcs of radius 11 about the same centre in both directions.
    job.DeltaS = 0;
    job.T = 4;
    cases.push_back({"arcs run backward turn the other way",
                     job,
                     {Rapid(11, 0, 2), Rapid(11, 0, 2), Feed(11, 0, -2), Ccw(-11, 0, -2, 0, 0),
                      Feed(-11, 0, -4), Cw(11, 0, -4, 0, 0), Rapid(11, 0, 2)}});
  }
  {
    Job job;
    // The point is approached at its own height of 20, before the rapid to the path start at 2;
    // the end point is reached only after the lift.
    job.PStart = &start;
    job.PEnd = &end;
    job.DeltaT = 0;
    cases.push_back({"approach and departure points",
                     job,
                     {Rapid(-5, -5, 20), Rapid(0, 1, 2), Rapid(0, 1, 2), Feed(0, 1, -5),
                      Feed(10, 1, -5), Rapid(10, 1, 2), Rapid(20, 20, 20)}});
  }
  {
    Job job;
    // All heights count from -3: rapids run at -3 + 2 = -1, the first pass at -3 - 1 = -4 and the
    // last at -3 - 1.5 = -4.5.
    job.sketch = TContourSketch(0, 0, -3).Line(10, 0);
    job.DeltaT = 1;
    job.T = 1.5;
    job.DeltaS = 0;
    cases.push_back({"heights from the contour's start height",
                     job,
                     {Rapid(0, 1, -1), Rapid(0, 1, -1), Feed(0, 1, -4), Feed(10, 1, -4),
                      Feed(10, 1, -4.5), Feed(0, 1, -4.5), Rapid(0, 1, -1)}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machined out;
    Machine(c.job, out);
    ExpectMoves(out.path, kCurrent, c.moves);
    EXPECT_EQ(out.log.Count(), static_cast<int32_t>(c.moves.size()));  // a line a move
  }
}

TEST(ContourRoughingTest, ProcessFollowsTheClassItIsCalledThrough) {
  // The closed class's Process hides the open one: through the base it
  // machines the line as an open contour, through its own class as a
  // closed one, which a single line cannot be.
  const TContourSketch line = TContourSketch(0, 0).Line(10, 0);
  Machined viaBase;
  TClosedContourProcessing closed(viaBase.path, &viaBase.log);
  closed.SetParams(line.List(), kCurrent, nullptr, nullptr, 2, 0.5, 1, tsLeft, 5, 2);
  static_cast<TOpenContourProcessing&>(closed).Process();
  // As many moves as in the three-pass test with the same values: two rapids, three times a plunge
  // and a cut, two finishing moves and the lift.
  EXPECT_EQ(viaBase.path.size(), 11u);
  const size_t before = viaBase.path.size();
  closed.Process();
  EXPECT_EQ(viaBase.path.size(), before);
}

TEST(ContourRoughingTest, SidesAndTheirCodes) {
  struct Case {
    TToolSide side;
    double y;  // of the finishing pass along the line (0, 0) -> (10, 0)
  };
  // Without a side the tool centre runs on the contour itself. A value outside the enumeration,
  // here 7, is treated like tsRight.
  const Case cases[] = {{tsNone, 0}, {tsLeft, 1}, {tsRight, -1}, {static_cast<TToolSide>(7), -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.side));
    Job job;
    job.side = c.side;
    job.DeltaT = 0;
    Machined out;
    Machine(job, out);
    // With roughing off there are two rapids, the plunge, the cut and the lift, so index 3 is the
    // cut and its y shows the offset.
    ASSERT_EQ(out.path.size(), 5u);
    EXPECT_EQ(out.path[3]->mP2->y(), c.y);
  }
}

TEST(ContourRoughingTest, UnsetPointsAreNeverApproached) {
  // Without offset, or with nothing moving in x/y, the path's own start is
  // where the tool goes: never the origin.
  struct Case {
    const char* what;
    TContourSketch sketch;
    TToolSide side;
    double x, y;
  };
  const Case cases[] = {
      {"closed square without offset",
       TContourSketch(5, 5).Line(15, 5).Line(15, 15).Line(5, 15).Line(5, 5), tsNone, 5, 5},
      {"vertical moves only", TContourSketch(3, 4, 0).LineZ(-1).LineZ(-2), tsLeft, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Job job;
    job.sketch = c.sketch;
    job.side = c.side;
    Machined out;
    Machine(job, out);
    ASSERT_GE(out.path.size(), 3u);
    EXPECT_EQ(out.path[0]->mP2->x(), c.x);
    EXPECT_EQ(out.path[0]->mP2->y(), c.y);
    EXPECT_EQ(out.path[0]->mP2->z(), 2);
    for (const auto& move : out.path) {
      // Neither contour touches x 0, y 0, so a move ending there would come from a point that was
      // never set.
      EXPECT_FALSE(move->mP2->x() == 0 && move->mP2->y() == 0);
    }
  }
}

TEST(ContourRoughingTest, NothingToMachineMakesNoMove) {
  const TCVector start(-5, -5, 20);
  struct Case {
    const char* what;
    TContourSketch sketch;
    double DeltaS, DeltaT;
  };
  const Case cases[] = {
      {"empty contour", TContourSketch(0, 0), 0.5, 2},
      {"closed contour of one full circle", TContourSketch(10, 0, 5).LineZ(0).Ccw(10, 0, 0, 0), 0.5,
       2},
      {"neither roughing nor finishing", TContourSketch(0, 0).Line(10, 0), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machined out;
    TClosedContourProcessing proc(out.path, &out.log);
    // Start and end points are passed as well, so a lone approach or departure move around an
    // empty path would show up too.
    proc.ProcessClosedContour(c.sketch.List(), kCurrent, &start, &start, 2, c.DeltaS, 1, 41, 5,
                              c.DeltaT);
    EXPECT_TRUE(out.path.empty());
    EXPECT_EQ(out.log.Count(), 0);
  }
}

TEST(ContourRoughingTest, ParametersThatCannotBeMachinedAreRefused) {
  const TContourSketch line = TContourSketch(0, 0).Line(10, 0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double T, DeltaT, DeltaZ;
    const char* message;
  };
  // An infinite value is refused even in DeltaZ, which has no part in the pass count. 5 / 1e-4
  // asks for 50000 passes; 5 / 1e-300 asks for 5e300, far more than an integer type can hold, and
  // has to get the same message.
  const Case cases[] = {
      {nan, 2, 2, "Roughing parameters must be finite"},
      {5, 2, std::numeric_limits<double>::infinity(), "Roughing parameters must be finite"},
      {5, 1e-4, 2, "Too many roughing passes"},
      {5, 1e-300, 2, "Too many roughing passes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Machined out;
    TOpenContourProcessing proc(out.path, &out.log);
    EXPECT_THAT(
        [&] {
          proc.ProcessOpenContour(line.List(), kCurrent, nullptr, nullptr, c.DeltaZ, 0.5, 1, 41,
                                  c.T, c.DeltaT);
        },
        ThrowsMessage<platform::Exception>(StrEq(c.message)));
    // The refusal comes before the first move, so the caller's list is left as it was.
    EXPECT_TRUE(out.path.empty());
  }
  // 10000 passes are still machined.
  Machined deep;
  TOpenContourProcessing proc(deep.path, nullptr);
  // 5 / 5e-4 is 10000 passes. Each adds a plunge and a cut, and the zero allowance leaves out
  // finishing, so only the two rapids and the lift come on top.
  proc.ProcessOpenContour(line.List(), kCurrent, nullptr, nullptr, 2, 0, 1, 41, 5, 5e-4);
  EXPECT_EQ(deep.path.size(), 2u + 2 * 10000 + 1);

  TOpenContourProcessing unset(deep.path, nullptr);
  EXPECT_THAT([&] { unset.Process(); },
              ThrowsMessage<platform::Exception>(StrEq("Roughing parameters not set")));
}

TEST(ContourRoughingTest, SetParamsRefersToTheCallersValues) {
  TContourSketch line = TContourSketch(0, 0).Line(10, 0);
  TCVector current(0, 0, 10);
  Machined out;
  TOpenContourProcessing proc(out.path, &out.log);
  proc.SetParams(line.List(), current, nullptr, nullptr, 2, 0.5, 1, tsLeft, 5, 0);
  // Changed after SetParams but before Process: the first move has to start at 7, 7, 7, not at the
  // position that was passed.
  current.Assign(7, 7, 7);
  // Extends the same list that SetParams was given, so Process finds two sides to cut instead of
  // one.
  line.Line(10, 10);
  proc.Process();
  ASSERT_FALSE(out.path.empty());
  EXPECT_EQ(out.path[0]->mP1->x(), 7);
  EXPECT_EQ(out.path[0]->mP1->z(), 7);
  EXPECT_EQ(out.path.size(), 6u);  // approach twice, plunge, two sides, lift
}

TEST(ContourRoughingTest, DiagnosticsWhileDebugging) {
  Job job;
  // One pass at -2, run forward, so the finishing pass is the one logged as running back from x
  // 10.
  job.T = 2;
  Machined out;
  Machine(job, out, true);
  const std::string log = probe::LogText(out.log);
  const std::vector<std::string> inOrder = {
      "start calc open path",
      "G00 to P1SchruppStrich + DeltaZ\n",
      "G01 eintauchen auf -2\n",
      "Schruppen forward El: -1 Type 1  P1.x: 0 P1.y: 1.5  P2.x: 10 P2.y: 1.5\n",
      "G01 to PeStrichSchlicht x:10 y:1\n",
      "Schruppen return El: -1 Type 1  P1.x: 0 P1.y: 1  P2.x: 10 P2.y: 1\n",
      "---------------end contour processing--------------\n",
  };
  size_t at = 0;
  for (const std::string& line : inOrder) {
    const size_t found = log.find(line, at);
    // Stops here because adding to npos would wrap round and spoil the next search position.
    ASSERT_NE(found, std::string::npos) << line << " in\n" << log;
    // Searching on from behind the match checks the order of the lines while allowing others
    // between them.
    at = found + line.size();
  }

  Machined closed;
  // Keeps the depth of 2 from above, so there is again a single roughing pass; on the closed path
  // finishing now runs forward.
  job.sketch = TContourSketch(0, 0).Line(10, 0).Line(10, 10).Line(0, 10).Line(0, 0);
  Machine(job, closed, true);
  // Element 3 of the roughing path is the closing side at 1.5, element 0 of the finishing path the
  // first side at 1. The order of the three texts is not checked.
  EXPECT_THAT(probe::LogText(closed.log),
              testing::AllOf(testing::HasSubstr("Closed Graph Schrupp: 3  P1.x: 1.5 P1.y: 8.5  "
                                                "P2.x: 1.5 P2.y: 1.5\n"),
                             testing::HasSubstr("Closed Graph Schlicht: 0  P1.x: 1 P1.y: 1  "
                                                "P2.x: 9 P2.y: 1\n"),
                             testing::HasSubstr("Schlichten forward El: -1 Type 1")));
}

}  // namespace
}  // namespace nelvo::interp
