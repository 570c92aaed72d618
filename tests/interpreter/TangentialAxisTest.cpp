/*
 * Tests the calculation that gives the moves of a contour an a angle along their direction, so
 * that a knife follows its path. TPath draws a path, which is wrapped in a contour node and placed
 * in a root list; Run hands that list to the calculator, which changes it in place. At a sharp
 * corner the calculator inserts a lift, a turn and a plunge, so the tests check list sizes and
 * indices as well as angles. The settings live in a file that the fixture removes around every
 * test. The last tests call the geometry and search helpers directly.
 */
#include "interpreter/TangentialAxis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/CncArcs.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "interpreter/ContourElement.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "tests/machine/settings/ReportRecorder.h"

namespace nelvo::interp {
namespace {

using core::IsExactly;
using core::TCncExG00;
using core::TCncExG01;
using core::TCncExG02;
using core::TCncExG03;
using core::TCncObjectList;
using core::TCVector;
using core::TGeometry;

// A tool path drawn from a start point. Element i gets block number
// 10 (i + 1) and program line i.
class TPath {
public:
  // The start point is only remembered; the first move drawn runs from it.
  TPath(double x, double y, double z = 0) : at_(x, y, z) {}

  TPath& Line(double x, double y) { return Move<TCncExG01>(x, y, at_.z()); }
  TPath& Rapid(double x, double y) { return Move<TCncExG00>(x, y, at_.z()); }
  TPath& Z(double z) { return Move<TCncExG01>(at_.x(), at_.y(), z); }
  TPath& Cw(double x, double y, double cx, double cy) { return Arc<TCncExG02>(x, y, cx, cy); }
  TPath& Ccw(double x, double y, double cx, double cy) { return Arc<TCncExG03>(x, y, cx, cy); }
  // Adds a word that is not a move: it takes up an index and a block number but leaves the current
  // point where it is.
  TPath& Feed(int32_t f) {
    list_.push_back(std::make_unique<core::TCncF>(Block(), Line(), "F", f));
    return *this;
  }

  // Empties the path, so a TPath can be taken once. The owned nodes move to the caller.
  TCncObjectList Take() { return std::move(list_); }
  // The path as a contour's tool path.
  template <class Node = TGeometry>
  std::unique_ptr<TCncBase> Contour() {
    auto node = std::make_unique<Node>(1, 0, 41, 1);
    node->mPathList = Take();
    return node;
  }

private:
  int32_t Block() const { return 10 * static_cast<int32_t>(list_.size() + 1); }
  int32_t Line() const { return static_cast<int32_t>(list_.size()); }
  template <class M>
  TPath& Move(double x, double y, double z) {
    const TCVector to(x, y, z);
    list_.push_back(std::make_unique<M>(Block(), Line(), at_, to));
    // The next element starts exactly where this one ended, which keeps the drawn path free of
    // gaps.
    at_ = to;
    return *this;
  }
  template <class A>
  TPath& Arc(double x, double y, double cx, double cy) {
    const TCVector to(x, y, at_.z());
    list_.push_back(std::make_unique<A>(Block(), Line(), at_, to, TCVector(cx, cy, at_.z())));
    at_ = to;
    return *this;
  }

  TCncObjectList list_;
  TCVector at_;
};

// Does for a finished list what TPath::Contour does for a path still being drawn.
std::unique_ptr<TCncBase> ContourOf(TCncObjectList path) {
  auto node = std::make_unique<TGeometry>(1, 0, 41, 1);
  node->mPathList = std::move(path);
  return node;
}

// The nodes are held by unique_ptr, which an initializer list cannot move from, so the list is
// filled with push_back.
TCncObjectList Root(std::unique_ptr<TCncBase> node) {
  TCncObjectList root;
  root.push_back(std::move(node));
  return root;
}

// The cast is unchecked: element i must be a node that holds a path list. The result is a
// reference into the node, so it shows whatever a later run changes.
TCncObjectList& PathOf(const TCncObjectList& root, size_t i = 0) {
  return static_cast<core::TCncList&>(*root[i]).mPathList;
}

// An unchecked cast, used for rapids and arcs as well as lines. The index must hold a move, not a
// feed or M word.
const TCncExG01& MoveAt(const TCncObjectList& list, size_t i) {
  return static_cast<const TCncExG01&>(*list[i]);
}

// Compares all four coordinates, including the angle a, which is 0 when the expected point leaves
// it out.
void ExpectPoint(const TCVector& p, TCVector want, const std::string& what) {
  EXPECT_NEAR(p.x(), want.x(), 1e-9) << what;
  EXPECT_NEAR(p.y(), want.y(), 1e-9) << what;
  EXPECT_NEAR(p.z(), want.z(), 1e-9) << what;
  EXPECT_NEAR(p.a(), want.a(), 1e-9) << what;
}

// Every test starts without a settings file, so the calculator has the
// defaults and writes them.
class TangentialAxisTest : public ::testing::Test {
protected:
  // The member calc is constructed before SetUp runs, so this removes the file its constructor has
  // written. remove_all also copes with the folder that one test puts in the file's place.
  void SetUp() override { std::filesystem::remove_all(TTANModeCalc::SettingsFileName()); }
  void TearDown() override { std::filesystem::remove_all(TTANModeCalc::SettingsFileName()); }

  // Runs the calculation over root with the given zero point's a.
  int Run(TCncObjectList& root, double w0a = 0) {
    calc.SetCmdList(&root);
    const TCVector w0(0, 0, 0, w0a);
    return calc.Process(&w0);
  }

  TTANModeCalc calc;
};

TEST_F(TangentialAxisTest, MissingSettingsFileIsWrittenWithTheDefaults) {
  TangentialAxisTest::TearDown();
  test::ReportRecorder reports;
  TTANModeCalc fresh;
  // Opened after the calculator was built, since its constructor writes the file.
  const platform::IniFile ini(TTANModeCalc::SettingsFileName());
  const std::pair<const char*, double> keys[] = {
      {"phiMax", 10}, {"dzUp", 2},    {"dzDn", 1},         {"FeedDn", 300},
      {"Feeda", 500}, {"aFactor", 1}, {"MinXYChange", 0.3}};
  for (const auto& [key, value] : keys) {
    EXPECT_TRUE(ini.ValueExists("TANCalcSettings", key)) << key;
    // The fallback -1 matches none of the expected values, so a key that cannot be read fails
    // here.
    EXPECT_EQ(ini.ReadFloat("TANCalcSettings", key, -1), value) << key;
  }
  EXPECT_EQ(fresh.ReadConfiguration(), 0);
  EXPECT_EQ(fresh.phiMax(), 10);
  EXPECT_EQ(fresh.MinXYChange(), 0.3);
  // A missing file is a normal start and must not produce a report.
  EXPECT_TRUE(reports.texts().empty());
  EXPECT_FALSE(fresh.Enabled());
  EXPECT_FALSE(fresh.finished());
  EXPECT_FALSE(fresh.isRunning());
  EXPECT_EQ(fresh.CurrentCmdListIdx(), 0);
}

TEST_F(TangentialAxisTest, SettingsFileValuesAreReadAndWritten) {
  {
    platform::IniFile ini(TTANModeCalc::SettingsFileName());
    ini.WriteFloat("TANCalcSettings", "phiMax", 25);
    ini.WriteFloat("TANCalcSettings", "dzUp", 3.5);
    ini.WriteString("TANCalcSettings", "aFactor", "not a number");
    ini.UpdateFile();
  }
  // Puts 7 in force so that the result tells two behaviours apart: falling back to the default
  // gives 1, keeping the old value would give 7.
  calc.SetaFactor(7);
  EXPECT_EQ(calc.ReadConfiguration(), 0);
  EXPECT_EQ(calc.phiMax(), 25);
  EXPECT_EQ(calc.dzUp(), 3.5);
  EXPECT_EQ(calc.dzDn(), 1);     // missing key: the default
  EXPECT_EQ(calc.aFactor(), 1);  // unreadable value: the default, not the value in force

  // Each value differs from its default, so a key lost in writing or reading would show up.
  TTANSettings s;
  s.phiMax = 12.5;
  s.dzUp = 4;
  s.dzDn = 0.5;
  s.FeedDn = 150;
  s.Feeda = 250;
  s.aFactor = 2;
  s.MinXYChange = 0.05;
  calc.SetSettings(s);
  EXPECT_EQ(calc.WriteConfiguration(), 0);
  // A new calculator reads the file in its constructor, so its settings come from disk and not
  // from calc.
  TTANModeCalc reader;
  const TTANSettings r = reader.Settings();
  EXPECT_EQ(r.phiMax, 12.5);
  EXPECT_EQ(r.dzUp, 4);
  EXPECT_EQ(r.dzDn, 0.5);
  EXPECT_EQ(r.FeedDn, 150);
  EXPECT_EQ(r.Feeda, 250);
  EXPECT_EQ(r.aFactor, 2);
  EXPECT_EQ(r.MinXYChange, 0.05);
}

TEST_F(TangentialAxisTest, FailedSettingsWriteIsReportedAsFailure) {
  // A folder in the file's place can be neither read nor replaced.
  std::filesystem::create_directory(TTANModeCalc::SettingsFileName());
  test::ReportRecorder reports;
  calc.SetphiMax(33);
  EXPECT_EQ(calc.WriteConfiguration(), -1);
  EXPECT_EQ(calc.ReadConfiguration(), -1);
  // When the file as a whole cannot be read, the values in force stay. This differs from a single
  // unreadable value, which goes back to its default.
  EXPECT_EQ(calc.phiMax(), 33);
  // One report for the failed write and one for the failed read.
  ASSERT_EQ(reports.texts().size(), 2u);
  EXPECT_NE(reports.texts()[0].find("TANCalc.ini"), std::string::npos) << reports.texts()[0];
}

// Follows one calculator through its result codes: 0 after working on a contour, 3 without a list,
// 2 when there is nothing left to do. The steps build on each other, because the finished state
// and the event count carry over from one call to the next.
TEST_F(TangentialAxisTest, ProcessResults) {
  int events = 0;
  const void* sender = nullptr;
  calc.SetOnFinished([&](const void* s) {
    ++events;
    sender = s;
  });

  TCncObjectList root = Root(TPath(0, 0).Line(0, 10).Contour());
  calc.SetCmdList(&root);
  try {
    // The zero point is required. The call throws before it sends the event or changes an angle,
    // as the checks after the catch show.
    calc.Process(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "W0 not assigned yet, exit Tangential mode");
  }
  EXPECT_EQ(events, 0);
  EXPECT_EQ(PathOf(root)[0]->mP1->a(), 0);

  EXPECT_EQ(Run(root), 0);
  EXPECT_EQ(PathOf(root)[0]->mP1->a(), 90);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(sender, &calc);
  // A run that processed a contour sends the event but does not yet set finished; the empty list
  // further down does.
  EXPECT_FALSE(calc.finished());

  calc.SetCmdList(nullptr);
  const TCVector w0;
  EXPECT_EQ(calc.Process(&w0), 3);
  EXPECT_EQ(calc.FGetProgress(), 0);

  TCncObjectList empty;
  EXPECT_EQ(Run(empty), 2);
  EXPECT_TRUE(calc.finished());
  EXPECT_EQ(events, 2);
  EXPECT_EQ(calc.FGetProgress(), 100);
  EXPECT_EQ(calc.Progress(), 100);
  // Finished stays finished: no second event.
  EXPECT_EQ(Run(root), 2);
  EXPECT_EQ(events, 2);
  EXPECT_EQ(calc.FGetProgress(), 0);

  calc.mSetEnable(true);
  EXPECT_TRUE(calc.Enabled());
}

// The first side needs no lift because the knife already starts at its angle. The three later
// corners each insert three moves, so 4 sides become 4 + 3 * 3 = 13 elements, with side k at index
// 4k.
TEST_F(TangentialAxisTest, SquareLiftsTurnsAndPlungesAtEveryLaterCorner) {
  TCncObjectList root = Root(TPath(0, 0).Line(10, 0).Line(10, 10).Line(0, 10).Line(0, 0).Contour());
  ASSERT_EQ(Run(root), 0);
  const TCncObjectList& path = PathOf(root);
  ASSERT_EQ(path.size(), 13u);
  const double sides[] = {0, 90, 180, 270};
  for (size_t side = 0; side < 4; ++side) {
    const TCncExG01& m = MoveAt(path, side * 4);
    EXPECT_TRUE(IsExactly<TCncExG01>(&m));
    EXPECT_EQ(m.mP1->a(), sides[side]) << side;
    EXPECT_EQ(m.mP2->a(), sides[side]) << side;
    // The flag marks a side that has a lift and plunge in front of it.
    EXPECT_EQ(m.mDoUpDn, side > 0) << side;
  }
  EXPECT_TRUE(IsExactly<TCncExG00>(path[1].get()));
  EXPECT_TRUE(IsExactly<TCncExG01>(path[2].get()));
  EXPECT_TRUE(IsExactly<TCncExG01>(path[3].get()));
  ExpectPoint(*path[1]->mP1, {10, 0, 0, 0}, "lift start");
  // The lift rises by dzUp, from 0 to 2.
  ExpectPoint(*path[1]->mP2, {10, 0, 2, 0}, "lift end");
  ExpectPoint(*path[2]->mP2, {10, 0, 2, 90}, "turn");
  ExpectPoint(*path[3]->mP1, {10, 0, 2, 90}, "plunge start");
  // The plunge goes down by dzUp + dzDn, from 2 to -1, and so ends dzDn below the height where the
  // lift began.
  ExpectPoint(*path[3]->mP2, {10, 0, -1, 90}, "plunge");
  EXPECT_FALSE(MoveAt(path, 1).maChanged);
  // Of the three inserted moves, the turn alone is marked as changing the angle.
  EXPECT_TRUE(MoveAt(path, 2).maChanged);
  EXPECT_FALSE(MoveAt(path, 3).maChanged);
  // The inserted moves belong to the corner's first side.
  EXPECT_EQ(path[1]->mN, 10);
  EXPECT_EQ(path[3]->mPL, 0);
  ExpectPoint(*path[9]->mP1, {0, 10, 0, 180}, "third lift");
  ExpectPoint(*path[11]->mP2, {0, 10, -1, 270}, "third plunge");
}

TEST_F(TangentialAxisTest, AngleScaleAndZeroPoint) {
  calc.SetaFactor(2);
  TCncObjectList root = Root(TPath(0, 0).Line(0, 10).Line(-10, 10).Contour());
  // The zero point's a is subtracted once, from the first angle: 90 * 2 - 30 = 150. The later left
  // turn adds its scaled 90 degrees to that: 150 + 180 = 330.
  ASSERT_EQ(Run(root, 30), 0);
  const TCncObjectList& path = PathOf(root);
  ASSERT_EQ(path.size(), 5u);
  EXPECT_EQ(path[0]->mP1->a(), 90 * 2 - 30);
  EXPECT_EQ(path[4]->mP1->a(), 150 + 90 * 2);
  ExpectPoint(*path[2]->mP2, {0, 10, 2, 330}, "turn");
}

// One turn after a first side along x, in a table: the angle of the second
// move and whether the knife is lifted for it.
TEST_F(TangentialAxisTest, TurnRule) {
  struct Case {
    const char* what;
    double x, y;
    double angle;
    bool lift;
  };
  // With the defaults a lift needs a turn above phiMax (10 degrees) and a second move of at least
  // MinXYChange (0.3) in x or y. The move to (20, 1) turns by only 5.7 degrees. The one to (10.2,
  // 0.2) turns by 45 but covers 0.2 in both axes. The one to (10.2, 5) is short in x, yet its 5 in
  // y is enough. A right turn counts downwards, to -90 rather than 270.
  const Case cases[] = {
      {"left", 10, 10, 90, true},
      {"right", 10, -10, -90, true},
      {"reversal", 0, 0, 180, true},
      {"below phiMax", 20, 1, std::atan2(1, 10) * 180 / std::numbers::pi, false},
      {"short line after a sharp turn", 10.2, 0.2, 45, false},
      {"short in x only", 10.2, 5, std::atan2(5, 0.2) * 180 / std::numbers::pi, true},
  };
  for (const Case& c : cases) {
    TCncObjectList root = Root(TPath(0, 0).Line(10, 0).Line(c.x, c.y).Contour());
    ASSERT_EQ(Run(root), 0);
    const TCncObjectList& path = PathOf(root);
    // Two sides alone, or two sides plus lift, turn and plunge.
    ASSERT_EQ(path.size(), c.lift ? 5u : 2u) << c.what;
    const TCncExG01& m = MoveAt(path, path.size() - 1);
    EXPECT_NEAR(m.mP1->a(), c.angle, 1e-9) << c.what;
    // A straight line holds one angle from start to end.
    EXPECT_NEAR(m.mP2->a(), c.angle, 1e-9) << c.what;
    EXPECT_EQ(m.mDoUpDn, c.lift) << c.what;
  }
}

TEST_F(TangentialAxisTest, NearlyParallelMovesKeepAFiniteAngle) {
  // Points on one line: the second pair of moves has a cross product just
  // off 0 and a normalised dot product that rounds past 1.
  const double m = 0.7;
  TCncObjectList root =
      Root(TPath(0, 0).Line(0.1, 0.1 * m).Line(0.3, 0.3 * m).Line(0.7, 0.7 * m).Contour());
  ASSERT_EQ(Run(root), 0);
  const double angle = std::atan(m) * 180 / std::numbers::pi;
  const TCncObjectList& path = PathOf(root);
  // Still three elements: rounding noise in the direction must not be taken for a corner.
  ASSERT_EQ(path.size(), 3u);
  for (size_t i = 0; i < path.size(); ++i) {
    // A comparison with a value that is not a number fails, so this also catches an arc cosine
    // taken of something above 1.
    EXPECT_NEAR(path[i]->mP1->a(), angle, 1e-6) << i;
    EXPECT_NEAR(path[i]->mP2->a(), angle, 1e-6) << i;
  }
}

// A move along z has no direction in the plane. Before the first cut it gets that cut's angle,
// found by looking ahead; after a cut it keeps the angle reached.
TEST_F(TangentialAxisTest, ZMovesKeepTheAngleAndMovesBeforeTheFirstCutGetIt) {
  // feed word, plunge, first cut along y, lift and plunge, turn to -x
  TCncObjectList root =
      Root(TPath(0, 0, 5).Feed(100).Z(-1).Line(0, 10).Z(2).Z(-1).Line(-10, 10).Contour());
  ASSERT_EQ(Run(root), 0);
  const TCncObjectList& path = PathOf(root);
  // Six drawn elements and three inserted at the turn. The last line moves from index 5 to index
  // 8.
  ASSERT_EQ(path.size(), 9u);
  const TCncExG01& plunge = MoveAt(path, 1);
  // Set on the plunge that received its angle from the later cut, but not on the z move at index
  // 3, which follows that cut.
  EXPECT_TRUE(plunge.maChanged);
  EXPECT_EQ(plunge.mP1->a(), 90);
  EXPECT_EQ(plunge.mP2->a(), 90);
  EXPECT_EQ(path[3]->mP1->a(), 90);
  EXPECT_EQ(path[4]->mP2->a(), 90);
  EXPECT_FALSE(MoveAt(path, 3).maChanged);
  EXPECT_EQ(path[8]->mP1->a(), 180);
}

// The lift is measured from the height after the z move: 5 + 2 = 7, then down by 3 to 4. Starting
// from the first cut's height of -1 would put the lift below the tool.
TEST_F(TangentialAxisTest, LiftAfterAZMoveStartsWhereTheToolIs) {
  TCncObjectList root = Root(TPath(0, 0, -1).Line(10, 0).Z(5).Line(10, 10).Contour());
  ASSERT_EQ(Run(root), 0);
  const TCncObjectList& path = PathOf(root);
  ASSERT_EQ(path.size(), 6u);
  ExpectPoint(*path[1]->mP2, {10, 0, 5, 0}, "z move");
  ExpectPoint(*path[2]->mP1, {10, 0, 5, 0}, "lift start");
  ExpectPoint(*path[2]->mP2, {10, 0, 7, 0}, "lift end");
  ExpectPoint(*path[3]->mP2, {10, 0, 7, 90}, "turn");
  ExpectPoint(*path[4]->mP2, {10, 0, 4, 90}, "plunge");
  EXPECT_EQ(path[5]->mP1->a(), 90);
}

TEST_F(TangentialAxisTest, ArcsTurnTheKnifeAlongTheirTangent) {
  struct Case {
    const char* what;
    // A function instead of a ready list, because a list of owned nodes cannot be copied out of
    // the constant table. Each case builds its path when it is run.
    TCncObjectList (*path)();
    size_t arc;  // index of the arc after the run
    double start, end;
    size_t size;
  };
  // An arc starts at the angle of its tangent and adds its sweep, without wrapping at 360. The
  // first G03 goes from 90 to 180. The full clockwise circle starts downwards, at 270, and ends at
  // 270 - 360 = -90. An end point 0.0005 away from the start still counts as a full circle, so 90
  // becomes 450.
  const Case cases[] = {
      {"first G03", [] { return TPath(10, 0).Ccw(0, 10, 0, 0).Take(); }, 0, 90, 180, 1},
      {"first G02 full circle", [] { return TPath(5, 0).Cw(5, 0, 0, 0).Take(); }, 0, 270, -90, 1},
      {"full circle within the gap", [] { return TPath(5, 0).Ccw(5.0005, 0, 0, 0).Take(); }, 0, 90,
       450, 1},
      // The line leaves the arc along its end tangent: no turn, no lift.
      {"tangent G03 between lines",
       [] { return TPath(0, 0).Line(10, 0).Ccw(20, 10, 10, 10).Line(20, 20).Take(); }, 1, 0, 90, 3},
      // A right turn of 90 onto the arc lifts the knife, however short the arc.
      {"sharp turn onto a small G03",
       [] { return TPath(0, 0).Line(10, 0).Ccw(10.1, 0, 10.05, 0).Take(); }, 4, -90, 90, 5},
      {"G02 over the top", [] { return TPath(0, 0).Line(10, 0).Cw(20, 0, 15, 0).Take(); }, 4, 90,
       -90, 5},
  };
  for (const Case& c : cases) {
    TCncObjectList root = Root(ContourOf(c.path()));
    ASSERT_EQ(Run(root), 0);
    const TCncObjectList& path = PathOf(root);
    ASSERT_EQ(path.size(), c.size) << c.what;
    const TCncExG01& arc = MoveAt(path, c.arc);
    // Confirms that the arc kept its type and stands at the expected index after any insertion.
    ASSERT_NE(AsArc(arc), nullptr) << c.what;
    EXPECT_NEAR(arc.mP1->a(), c.start, 1e-9) << c.what;
    EXPECT_NEAR(arc.mP2->a(), c.end, 1e-9) << c.what;
    // Five elements mean that the knife was lifted before the arc, so the size also tells what the
    // flag must be.
    EXPECT_EQ(arc.mDoUpDn, c.size == 5) << c.what;
    // In the case with three elements the last one is the line after the arc, at 90; otherwise it
    // is the arc itself.
    EXPECT_NEAR(path.back()->mP2->a(), c.size == 3 ? 90 : c.end, 1e-9) << c.what;
    if (c.size == 5) {
      // The plunge must already stand at the arc's starting tangent, before the arc begins to turn
      // the knife.
      ExpectPoint(*path[3]->mP2, {10, 0, -1, c.start}, c.what);
    }
  }
}

// Checks that many insertions into one path leave every group in its place: 60 sides and 59
// corners give 60 + 3 * 59 = 237 elements.
TEST_F(TangentialAxisTest, ManyCornersKeepTheirOrder) {
  // A zigzag whose every corner turns by 90 degrees.
  TPath zigzag(0, 0);
  const int sides = 60;
  for (int i = 1; i <= sides; ++i) {
    // The y value alternates between 1 and 0, so the sides run at 45 and -45 degrees in turn.
    zigzag.Line(i, i % 2);
  }
  TCncObjectList root = Root(zigzag.Contour());
  ASSERT_EQ(Run(root), 0);
  const TCncObjectList& path = PathOf(root);
  ASSERT_EQ(path.size(), static_cast<size_t>(sides + 3 * (sides - 1)));
  // Index i is a side, i - 4 the side before it, i - 3 the lift and i - 1 the plunge between them.
  for (size_t i = 4; i < path.size(); i += 4) {
    const TCncExG01& side = MoveAt(path, i);
    // Block numbers count the drawn sides, so side i / 4 must still carry its own: index 8 is the
    // third side, with block 30.
    ASSERT_EQ(side.mN, 10 * static_cast<int32_t>(i / 4 + 1)) << i;
    EXPECT_TRUE(side.mDoUpDn);
    // The lift stands where the side starts, and the plunge ends at its angle.
    EXPECT_EQ(path[i - 3]->mP1->x(), side.mP1->x()) << i;
    EXPECT_EQ(path[i - 3]->mP1->y(), side.mP1->y()) << i;
    EXPECT_EQ(path[i - 1]->mP2->a(), side.mP1->a()) << i;
    EXPECT_EQ(path[i - 3]->mP1->a(), path[i - 4]->mP2->a()) << i;
  }
  // Left and right turns alternate, so the knife swings between two angles.
  EXPECT_EQ(path.back()->mP2->a(), -45);
}

// A rapid in the root list joins the contours around it: it takes the end angle of the contour
// before it and turns to the start angle of the one after it.
TEST_F(TangentialAxisTest, RapidsBetweenContoursTurnTheKnife) {
  TCncObjectList root;
  // The end is preset to 33 so that the expected 90 can only come from the calculation.
  root.push_back(std::make_unique<TCncExG00>(1, 0, TCVector(0, 0, 5), TCVector(0, 0, 5, 33)));
  // A single cut: its angle still carries on to the rapid after it.
  root.push_back(TPath(0, 0).Line(0, 10).Contour());
  root.push_back(std::make_unique<TCncExG00>(2, 0, TCVector(0, 10, 5), TCVector(20, 20, 5)));
  root.push_back(std::make_unique<core::TCncM>(3, 0, "M", 8));
  root.push_back(TPath(20, 20).Line(20, 30).Line(10, 30).Contour());
  // The 7 at the end must be replaced too, by the angle 180 of the last contour.
  root.push_back(std::make_unique<TCncExG00>(4, 0, TCVector(10, 30, 5), TCVector(0, 0, 5, 7)));
  ASSERT_EQ(Run(root), 0);
  // Before any contour: the start keeps its a, the end turns to the first cut.
  EXPECT_EQ(root[0]->mP1->a(), 0);
  EXPECT_EQ(root[0]->mP2->a(), 90);
  EXPECT_EQ(root[2]->mP1->a(), 90);
  EXPECT_EQ(root[2]->mP2->a(), 90);
  // After the last contour: it starts at the contour's end angle and keeps
  // that angle, since nothing follows.
  EXPECT_EQ(root[5]->mP1->a(), 180);
  EXPECT_EQ(root[5]->mP2->a(), 180);

  // Only the rapid right after a contour starts at its angle, and only the
  // one right before the next contour turns to that one's angle.
  TCncObjectList two;
  two.push_back(TPath(0, 0).Line(10, 0).Line(10, 10).Contour());
  // Both rapids carry a = 3 where they meet, a value that no contour here produces. Wherever 3 is
  // still found afterwards, the calculation has left that point alone.
  two.push_back(std::make_unique<TCncExG00>(1, 0, TCVector(10, 10, 5), TCVector(0, 0, 5, 3)));
  two.push_back(std::make_unique<TCncExG00>(2, 0, TCVector(0, 0, 5, 3), TCVector(0, 0, 9, 3)));
  two.push_back(TPath(0, 0).Line(0, -10).Contour());
  ASSERT_EQ(Run(two), 0);
  EXPECT_EQ(two[1]->mP1->a(), 90);
  EXPECT_EQ(two[1]->mP2->a(), 90);
  EXPECT_EQ(two[2]->mP1->a(), 3);
  // A first cut straight down is given as 270, not as -90.
  EXPECT_EQ(two[2]->mP2->a(), 270);
}

// The node's type decides, not the fact that it holds a path. The two-sided path used here would
// grow to five elements in a contour, so a size of 2 shows that no lift was inserted.
TEST_F(TangentialAxisTest, OnlyContoursAreTouched) {
  TCncObjectList root;
  root.push_back(TPath(0, 0).Line(10, 0).Line(10, 10).Contour<core::TCncShape>());
  auto sequence = std::make_unique<core::TCncList>(1, 0, "List");
  sequence->mPathList = TPath(0, 0).Line(10, 0).Line(10, 10).Take();
  root.push_back(std::move(sequence));
  auto pocket = std::make_unique<core::TCncFlatShape>(1, 0, TCVector(0, 0, 0), 2);
  pocket->mPathList = TPath(0, 0).Line(10, 0).Line(10, 10).Take();
  root.push_back(std::move(pocket));
  // A cut directly in the root list, outside any contour. It runs diagonally, so a calculated
  // angle would be 45 and not 4.
  root.push_back(std::make_unique<TCncExG01>(1, 0, TCVector(0, 0, 0, 4), TCVector(5, 5, 0, 4)));
  // Only z moves: left alone.
  root.push_back(TPath(0, 0).Z(-1).Z(0).Contour());
  // Presets every a in the path lists to 4, so that an angle written by mistake, even 0, can be
  // told from one left alone.
  for (auto& node : root) {
    if (auto* list = dynamic_cast<core::TCncList*>(node.get())) {
      for (auto& m : list->mPathList) {
        m->mP1->a() = 4;
        m->mP2->a() = 4;
      }
    }
  }
  ASSERT_EQ(Run(root), 0);
  for (size_t i = 0; i < root.size(); ++i) {
    if (auto* list = dynamic_cast<core::TCncList*>(root[i].get())) {
      EXPECT_EQ(list->mPathList.size(), 2u) << i;
      for (const auto& m : list->mPathList) {
        EXPECT_EQ(m->mP1->a(), 4) << i;
        EXPECT_EQ(m->mP2->a(), 4) << i;
        EXPECT_FALSE(static_cast<const TCncExG01&>(*m).maChanged) << i;
      }
    } else {
      EXPECT_EQ(root[i]->mP2->a(), 4);
    }
  }
}

TEST(TangentialAxisUnitTest, XYChangedAndTurns) {
  const TCncExG01 tiny(TCVector(0, 0, 0), TCVector(0.2, -0.3, 5));
  const TCncExG01 zOnly(TCVector(1, 1, 0), TCVector(1, 1, 5));
  // The limit is inclusive and applies to the size of the change: -0.3 in y reaches 0.3 but not
  // 0.31. The 5 in z does not count.
  EXPECT_TRUE(XYChanged(tiny, 0.3));
  EXPECT_FALSE(XYChanged(tiny, 0.31));
  EXPECT_TRUE(XYChanged(tiny));
  EXPECT_FALSE(XYChanged(zOnly));

  struct Case {
    double x1, y1, x2, y2;
    double deltaPhi, cross;
  };
  // The angle has no sign and lies between 0 and 180. The side of the turn is in the sign of the
  // cross product: (1, 0) to (0, -2) gives 90 and -2, a right turn. A move without length gives 0
  // for both instead of a division by zero.
  const Case cases[] = {
      {1, 0, 0, 1, 90, 1}, {1, 0, 0, -2, 90, -2}, {1, 0, -3, 0, 180, 0}, {1, 1, 3, 3, 0, 0},
      {0, 0, 1, 0, 0, 0},  {1, 0, 0, 0, 0, 0},    {2, 0, 1, 1, 45, 2},
  };
  for (const Case& c : cases) {
    // The two moves start at different points, which shows that only their directions matter.
    const TCncExG01 m1(TCVector(5, 5, 0), TCVector(5 + c.x1, 5 + c.y1, 0));
    const TCncExG01 m2(TCVector(-1, 2, 0), TCVector(-1 + c.x2, 2 + c.y2, 0));
    // No case expects -1, so an output that is not written fails the check.
    double deltaPhi = -1;
    double cross = -1;
    GetScalarAndCrossXYPlane(m1, m2, deltaPhi, cross);
    EXPECT_NEAR(deltaPhi, c.deltaPhi, 1e-9) << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2;
    EXPECT_NEAR(cross, c.cross, 1e-9) << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2;
  }

  // Tangents at (3, 1) around (1, 1): down for clockwise, up otherwise.
  const TCVector p(3, 1, 0);
  const TCVector centre(1, 1, 0);
  const TCncExG02 cw(TCVector(3, 1, 0), TCVector(1, 3, 0), centre);
  const TCncExG03 ccw(TCVector(3, 1, 0), TCVector(1, 3, 0), centre);
  // Starts with 9 in every coordinate of the end point. The checks below then show that x and y
  // are replaced while z and a stay.
  TCncExG01 tan(TCVector(0, 0, 0, 7), TCVector(9, 9, 9, 9));
  GetTanVec(cw, tan, p, centre);
  // The tangent is the radius (2, 0) turned by a quarter, so its length is the radius and not 1.
  ExpectPoint(*tan.mP2, {0, -2, 9, 9}, "clockwise");
  GetTanVec(ccw, tan, p, centre);
  ExpectPoint(*tan.mP2, {0, 2, 9, 9}, "counter-clockwise");
  // Only the exact clockwise class turns clockwise.
  GetTanVec(tiny, tan, p, centre);
  ExpectPoint(*tan.mP2, {0, 2, 9, 9}, "a line");
}

// Both searches return the first match at or after the start index, or -1. One looks for a change
// in x or y, the other for any motion, so from 0 they stop at the circle (4) and at the plunge
// (1).
TEST(TangentialAxisUnitTest, ItemSearches) {
  // 0 feed word, 1 plunge, 2 aux move, 3 hole, 4 full circle, 5 line
  TCncObjectList list = TPath(5, 0).Feed(100).Z(-1).Take();
  // Runs from (0, 0) to (5, 5), yet both searches starting at 2 pass over it: the type of the
  // element counts, not just its points.
  list.push_back(std::make_unique<core::TCncExG01Aux>(1, 1, TCVector(0, 0, 0), TCVector(5, 5, 0)));
  list.push_back(std::make_unique<core::TCncZylinder>(1, 1, TCVector(0, 0, 0), 1, 2));
  // The full circle ends where it starts, so comparing its end points would show no change. It
  // must be found all the same.
  TCncObjectList rest = TPath(5, 0, -1).Cw(5, 0, 0, 0).Line(6, 0).Take();
  for (auto& m : rest) {
    list.push_back(std::move(m));
  }
  struct Case {
    int32_t start, changed, motion;
  };
  // A start index past the end or below 0 gives -1; a negative one is not treated as 0.
  const Case cases[] = {{0, 4, 1}, {2, 4, 4}, {5, 5, 5}, {6, -1, -1}, {-1, -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(TTANModeCalc::GetNextChangedItem(list, c.start), c.changed) << c.start;
    EXPECT_EQ(TTANModeCalc::GetFirstMotionItem(list, c.start), c.motion) << c.start;
  }
  EXPECT_EQ(TTANModeCalc::GetNextChangedItem({}, 0), -1);
}

}  // namespace
}  // namespace nelvo::interp
