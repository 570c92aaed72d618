/*
 * Arcs are approximated by straight chords, and these tests fix how many chords each constructor
 * makes and where they lie. The angle forms take start and end in degrees, while the end-point
 * forms derive radius and angles from two points around a centre and can climb in z. The vector
 * and the plain-number overloads differ in small ways that the tests keep apart. SetRadius and the
 * record constructor both rebuild the chords from centre, radius and angles, so a climb is lost in
 * either case.
 */
#include "view/GBArc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "tests/view/ElementTestSupport.h"

namespace nelvo::view {
namespace {

// From 0 to 90 degrees there are 90 / 10 = 9 chords. With 95 degrees nine full chords are followed
// by a tenth of 5 degrees, which starts at 90 degrees and ends exactly on the end angle.
TEST(GBArcTest, ChordsAreTenDegreesApartWithAShorterLastOne) {
  const TGBArc quarter(0, 0, 0, 10, 0, 90, nullptr, nullptr);
  EXPECT_EQ(quarter.ObjectID(), 5);
  ASSERT_EQ(quarter.LineList().size(), 9u);
  ExpectAt(quarter.P1(), 10, 0);
  ExpectAt(quarter.P2(), 0, 10);
  ExpectAt(quarter.LineList().back()->P2(), 0, 10);

  const TGBArc more(0, 0, 0, 10, 0, 95, nullptr, nullptr);
  ASSERT_EQ(more.LineList().size(), 10u);
  ExpectAt(more.LineList()[9]->P1(), 10 * std::cos(std::numbers::pi / 2), 10);
  ExpectAt(more.P2(), 10 * std::cos(95 * std::numbers::pi / 180),
           10 * std::sin(95 * std::numbers::pi / 180));
}

// Both forms sweep the 20 degrees from 350 through 0 to 10 and make two chords. The vector form
// reports the end as 10 + 360 = 370, the number form reports the 10 it was given. A negative start
// is raised by a turn, so -30 becomes 330 and the sweep to 30 covers 60 degrees in six chords.
TEST(GBArcTest, AnArcThroughZeroKeepsItsEndAngleByForm) {
  const TGBArc byVector(TVector(0, 0, 0), 10, 350, 10, nullptr, nullptr);
  EXPECT_EQ(byVector.LineList().size(), 2u);
  EXPECT_EQ(byVector.phi2(), 370);
  const TGBArc byNumbers(0, 0, 0, 10, 350, 10, nullptr, nullptr);
  EXPECT_EQ(byNumbers.LineList().size(), 2u);
  EXPECT_EQ(byNumbers.phi2(), 10);
  ExpectAt(byNumbers.P2(), 10 * std::cos(std::numbers::pi / 18),
           10 * std::sin(std::numbers::pi / 18));
  const TGBArc negative(0, 0, 0, 1, -30, 30, nullptr, nullptr);
  EXPECT_EQ(negative.phi1(), 330);
  EXPECT_EQ(negative.LineList().size(), 6u);
}

// The height is spread evenly over the chords: a drop of 1 across nine chords puts the end of
// chord i at -(i + 1) / 9.
TEST(GBArcTest, EndPointFormsTakeTheStartRadiusAndClimb) {
  // (0, 10, 0) to (-10, 0, -1) around the origin: 90 to 180 degrees.
  const TGBArc helix(0, 10, 0, -10, 0, -1, 0, 0, 0, nullptr, nullptr);
  ASSERT_EQ(helix.LineList().size(), 9u);
  EXPECT_EQ(helix.LineList()[0]->P1().z(), 0);
  for (size_t i = 0; i < 9; ++i)
    EXPECT_NEAR(helix.LineList()[i]->P2().z(), -(static_cast<double>(i) + 1) / 9.0, 1e-6) << i;
  ExpectAt(helix.P2(), -10, 0, -1);

  const TGBArc vector(TVector(0, 10, 0), TVector(-10, 0, -1), TVector(), nullptr, nullptr);
  // The vector form adds a closing segment after the nine chords. Here the last chord has already
  // reached the end point, so the tenth starts there.
  ASSERT_EQ(vector.LineList().size(), 10u);
  ExpectAt(vector.LineList()[9]->P1(), -10, 0, -1);
  ExpectAt(vector.P2(), -10, 0, -1);

  // The end lies on the circle of the start radius.
  const TGBArc wider(10, 0, 0, 0, 20, 0, 0, 0, 0, nullptr, nullptr);
  // The end point supplies just the direction: (0, 20) lies at 90 degrees, and on the start radius
  // of 10 that becomes (0, 10).
  ExpectAt(wider.P2(), 0, 10);
  EXPECT_EQ(wider.R(), 10);
}

TEST(GBArcTest, CoincidingEndsGiveNoChordOrOneZeroLengthSegment) {
  const TGBArc numbers(10, 0, 0, 10, 0, 0, 0, 0, 0, nullptr, nullptr);
  EXPECT_TRUE(numbers.LineList().empty());
  ExpectAt(numbers.P2(), 0, 0);  // P2 keeps the centre
  const TGBArc vector(TVector(10, 0, 0), TVector(10, 0, 0), TVector(), nullptr, nullptr);
  ASSERT_EQ(vector.LineList().size(), 1u);
  ExpectAt(vector.LineList()[0]->P1(), 10, 0);
  ExpectAt(vector.LineList()[0]->P2(), 10, 0);
}

// A full turn is 360 / 10 = 36 chords. P1 and P2 do not lie on the outline, so code that needs a
// point on it has to ask the chords; the first starts at the centre's x plus the radius, 1 + 5 =
// 6.
TEST(GBArcTest, ACircleHas36ChordsAndBothEndsAtTheCentre) {
  const TGBCircle circle(1, 2, 3, 5, nullptr, nullptr);
  EXPECT_EQ(circle.ObjectID(), 6);
  EXPECT_EQ(circle.LineList().size(), 36u);
  EXPECT_TRUE(circle.GetClosed());
  ExpectAt(circle.P1(), 1, 2, 3);
  ExpectAt(circle.P2(), 1, 2, 3);
  ExpectAt(circle.LineList()[0]->P1(), 6, 2, 3);
  const TGBCircle origin(nullptr);
  EXPECT_EQ(origin.LineList().size(), 36u);
  EXPECT_EQ(origin.Layer(), nullptr);
  const TGBCircle byVector(TVector(1, 1, 1), 2, nullptr, nullptr);
  EXPECT_EQ(byVector.phi2(), 360);
}

TEST(GBArcTest, SetRadiusRebuildsFlatAroundTheCentre) {
  TGBArc helix(0, 10, 0, -10, 0, -1, 0, 0, 5, nullptr, nullptr);
  helix.SetRadius(2);
  EXPECT_EQ(helix.R(), 2);
  ASSERT_EQ(helix.LineList().size(), 9u);
  // Both ends take the centre's height of 5 in place of their own 0 and -1. The angles of 90 and
  // 180 degrees are kept, hence nine chords again.
  ExpectAt(helix.P1(), 0, 2, 5);
  ExpectAt(helix.P2(), -2, 0, 5);

  // This form keeps 10 as its end angle, less than the start of 350. The rebuild has to add the
  // turn again, or the sweep would run backwards.
  TGBArc through(0, 0, 0, 1, 350, 10, nullptr, nullptr);
  through.SetRadius(3);
  EXPECT_EQ(through.LineList().size(), 2u);
}

// In the first case the arc starts at x = 9.99e9 + 1e8, about 1.01e10, which is past the
// coordinate limit. In the second, 1e12 degrees would mean about 1e11 chords, so the angle has to
// be refused before the chords are built.
TEST(GBArcTest, ChordsBeyondTheLimitsAndRunawayAnglesAreRefused) {
  EXPECT_THROW(TGBArc(9.99e9, 0, 0, 1e8, 0, 90, nullptr, nullptr), ECoordError);
  EXPECT_THROW(TGBArc(TVector(), 1, 0, 1e12, nullptr, nullptr), platform::ERangeError);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(TGBArc(0, 0, 0, nan, 0, 90, nullptr, nullptr), ECoordError);
  EXPECT_THROW(TGBArc(0, 0, 0, 1, nan, 90, nullptr, nullptr), ECoordError);
}

TEST(GBArcTest, TheRecordHoldsCentreRadiusAndAnglesAndReadsBackFlat) {
  const TGBArc helix(0, 10, 0, -10, 0, -1, 0, 0, 2, nullptr, nullptr);
  // Store needs a non-const element, so the const helix is copied first.
  TGBArc copy(helix);
  const auto bytes = StoredBytes(copy);
  ASSERT_EQ(bytes.size(), 70u);
  platform::BinaryReader r = AfterId(bytes);
  const TGBArc read(r);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(read.LineList().size(), 9u);
  EXPECT_EQ(read.phi1(), 90);
  EXPECT_EQ(read.phi2(), 180);
  ExpectAt(read.P2(), -10, 0, 2);  // the helix comes back flat

  TGBCircle circle(1, 0, 0, 5, nullptr, nullptr);
  platform::BinaryReader rc = AfterId(StoredBytes(circle));
  const TGBCircle readCircle(rc);
  EXPECT_EQ(readCircle.LineList().size(), 36u);
  ExpectAt(readCircle.P1(), 6, 0);  // now on the circle at 0 degrees
}

// The end angle has to be read as stored. Folding 450 back to 90 would turn a full turn into the
// empty arc of the second case, which has equal angles and no chords.
TEST(GBArcTest, AStoredFullTurnAtAnyStartReadsBackWhole) {
  TGBArc turn(TVector(), 10, 90, 450, nullptr, nullptr);
  EXPECT_EQ(turn.LineList().size(), 36u);
  platform::BinaryReader r = AfterId(StoredBytes(turn));
  const TGBArc read(r);
  EXPECT_EQ(read.LineList().size(), 36u);
  EXPECT_EQ(read.phi2(), 450);

  TGBArc degenerate(TVector(), 10, 90, 90, nullptr, nullptr);
  platform::BinaryReader rd = AfterId(StoredBytes(degenerate));
  EXPECT_TRUE(TGBArc(rd).LineList().empty());
}

TEST(GBArcTest, ANonFiniteRadiusOrAngleInARecordIsRefused) {
  TGBArc arc(0, 0, 0, 10, 0, 90, nullptr, nullptr);
  const auto bytes = StoredBytes(arc);
  // Offsets count from the start of the full record: 34 bytes of header and 12 of centre give 46,
  // and each double adds 8. The id is cut off below because the constructor expects it to have
  // been read already.
  for (const size_t offset : {46u, 54u, 62u}) {  // radius, start, end
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
      platform::BinaryWriter w;
      w.WriteBytes(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + offset));
      w.WriteDouble(bad);
      w.WriteBytes(std::vector<uint8_t>(bytes.begin() + offset + 8, bytes.end()));
      platform::BinaryReader r(w.Data());
      // Braces are needed here: as a statement, TGBArc(r) would declare a new variable called r
      // and not read from the reader.
      EXPECT_THROW(TGBArc{r}, platform::EStreamError) << offset;
    }
  }
}

}  // namespace
}  // namespace nelvo::view
