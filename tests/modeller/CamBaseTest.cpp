/*
 * Drives the builder that turns tool movements into a list of drawing elements. It remembers the
 * last position, so each call gives just an end point and the order of calls decides where a move
 * starts. The elements belong to the builder until Copy passes them on to a target list. The log
 * lines and point texts expected here are compared letter by letter, spaces included.
 */
#include <gtest/gtest.h>

#include "modeller/cam/CamBase.h"
#include "platform/Exceptions.h"
#include "view/ElementStream.h"
#include "view/GBMoves.h"
#include "view/GBProgramWords.h"
#include "view/Layer.h"
#include "view/View3DList.h"

namespace nelvo::modeller {
namespace {

using view::TVector;

TEST(CamBaseTest, BuilderStartsAtTheOriginAndBuildsEveryKindOfMove) {
  view::TLayer rapid, cut;
  TCamListContainer b(nullptr, nullptr);
  b.SetLayer(&rapid, &cut);
  EXPECT_EQ(b.LastVec().x(), 0);
  EXPECT_EQ(b.LastVec().z(), 0);

  const TVector M(5, 0, 0), P(10, 0, 0);
  // The last argument picks the direction: 0 and 2 both give G02, 3 gives G03.
  b.CircleTo(&M, &P, 0, 0);
  b.CircleTo(&M, &P, 0, 2);
  b.CircleTo(&M, &P, 0, 3);
  b.LineToZ(0, 0, 1);
  b.SetzFeedValue(100);
  b.SetzFeed();
  const TVector up(10, 0, 5);
  b.LineTo(&up, 0, 0);
  // This overload takes coordinates and appends a plain line on the cutting layer, not a G01 move
  // as the point version does.
  b.LineTo(1, 2, 3, 0, 1);

  const auto& list = b.List();
  ASSERT_EQ(list.size(), 7u);
  EXPECT_EQ(list[0]->ObjectID(), view::ObjID_ExG02);
  EXPECT_EQ(list[1]->ObjectID(), view::ObjID_ExG02);
  EXPECT_EQ(list[2]->ObjectID(), view::ObjID_ExG03);
  EXPECT_EQ(list[3]->ObjectID(), view::ObjID_ExG01) << "a zero-length move still appends";
  EXPECT_EQ(list[3]->Layer(), &cut);
  EXPECT_EQ(list[4]->ObjectID(), view::ObjID_ExCncF);
  EXPECT_EQ(dynamic_cast<const view::TGBExCncF&>(*list[4]).Value(), 100);
  EXPECT_EQ(list[5]->ObjectID(), view::ObjID_ExG00);
  EXPECT_EQ(list[5]->Layer(), &rapid);
  EXPECT_EQ(list[6]->ObjectID(), view::ObjID_Line);
  EXPECT_EQ(list[6]->Layer(), &cut);
  EXPECT_EQ(b.LastVec().y(), 2);

  EXPECT_THROW(b.LineTo(nullptr, 0, 1), platform::Exception);
  EXPECT_THROW(b.CircleTo(&M, nullptr, 0, 2), platform::Exception);
  // The null points threw before anything was appended.
  EXPECT_EQ(b.List().size(), 7u);
}

TEST(CamBaseTest, DebugLinesNameTheAxesThatChange) {
  TCamLog log;
  TCamListContainer b(nullptr, &log);
  const TVector p(10, 0, 0);
  b.LineTo(&p, 0, 1);
  EXPECT_TRUE(log.empty()) << "debugging is off after creation";
  b.SetDoDebug(true);
  const TVector start(0, 0, 0);
  // Moves back from x = 10, where the unlogged first move ended, and so fills log[0].
  b.LineTo(&start, 0, 1);
  b.LineTo(&p, 0, 1);
  b.LineToZ(0, 0, 0);
  b.LineToZ(-2, 0, 1);
  const TVector M(5, 0, 0);
  // The end point lies at z 0 while the tool is at -2, so the line names z next to x.
  b.CircleTo(&M, &start, 0, 2);
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[1], "G01 line P1.x: 0 P2.x: 10");
  EXPECT_EQ(log[2], "G00 line ");
  EXPECT_EQ(log[3], "G01 line P1.z: 0 P2.z: -2");
  EXPECT_EQ(log[4], "G02 Circle  P1.x: 10 P1.z: -2 P2.x: 0 P2.z: 0 Mx: 5 My: 0");
}

TEST(CamBaseTest, CopyHandsTheElementsOverOnce) {
  view::TView3DList target;
  {
    TCamListContainer b(nullptr, nullptr);
    const TVector p(1, 0, 0);
    b.LineTo(&p, 0, 1);
    b.SetxyFeed();
    b.Copy(target);
    // The first call emptied the builder, so this one adds nothing; the target keeps the line and
    // the feed word.
    b.Copy(target);
    EXPECT_TRUE(b.List().empty());
    b.LineTo(&p, 0, 1);  // never handed over: freed with the builder
  }
  EXPECT_EQ(target.GetCount(), 2);
}

TEST(CamBaseTest, TextsOfPoints) {
  EXPECT_EQ(MS(TVector(1, 2.5, 0), TVector(-3, 4, 0)), "  P1.x: 1 P1.y: 2.5  P2.x: -3 P2.y: 4");
  EXPECT_EQ(sc(TVector(1, 2, 0)), "  P1.x: 1 P1.y: 2");
  const view::TGBExG01 zOnly(TVector(1, 1, 0), TVector(1, 1, 5), nullptr, nullptr);
  const view::TGBExG01 moving(TVector(1, 1, 0), TVector(1, 2, 0), nullptr, nullptr);
  EXPECT_FALSE(xyHasChanged(zOnly));
  EXPECT_TRUE(xyHasChanged(moving));
}

}  // namespace
}  // namespace nelvo::modeller
