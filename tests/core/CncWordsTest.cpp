/*
 * Checks the objects for single words, such as M, G, S, F and T, which carry a number, an index, a
 * hint and mostly a value. Covered are the listing text, the 16-bit limits, the encoded lengths
 * and the copies made by clone or by the constructors taking a pointer. One test changes the
 * process-wide decimal separator and has to put it back.
 */
#include "core/CncWords.h"

#include <gtest/gtest.h>

#include "platform/FloatText.h"

namespace nelvo::core {
namespace {

TEST(CncWordsTest, Listings) {
  // The first argument is printed after N, padded to five digits, and the second after Idx without
  // padding.
  EXPECT_EQ(TCncM(12, 3, "", 8).GetCommandStr(), "Idx: 3 N00012  M8");
  EXPECT_EQ(TCncG(-1, 7, "", 40).GetCommandStr(), "Idx: 7 N-00001  TCncG  40");
  EXPECT_EQ(TCncMex(1, 0, "", 101, 2, 0, 5).GetCommandStr(),
            "Idx: 0 N00001  M101 Value1: 0002.00 Value2: 0000.00 Value3: 0005.00");
  // The G text with the class's own name; words without a value of their own
  // give the base text.
  EXPECT_EQ(TCncG04(123456, 0, "", 4, 500).GetCommandStr(), "Idx: 0 N123456  TCncG04  4");
  EXPECT_EQ(TCncT(5, -1, "", 3).GetCommandStr(), "Idx: -1 N00005  TCncT  3");
  EXPECT_EQ(TCncW0(5, 2, "", TCVector(1, 2, 3, 4), 3).GetCommandStr(), "Idx: 2 N00005  TCncW0");
  EXPECT_EQ(TCncPop(0, 1, "Pop F auto tool").GetCommandStr(), "Idx: 1 N00000  TCncPop");
}

TEST(CncWordsTest, ExtendedMListingUsesTheDecimalSeparator) {
  platform::SetDecimalSeparator(',');
  const std::string text = TCncMex(1, 0, "", 100, 2, 0, 5).GetCommandStr();
  // The text is taken first and the separator restored before the comparison, so a mismatch cannot
  // leave a comma behind for later tests.
  platform::SetDecimalSeparator('.');
  EXPECT_EQ(text, "Idx: 0 N00001  M100 Value1: 0002,00 Value2: 0000,00 Value3: 0005,00");
}

TEST(CncWordsTest, SpeedFeedAndToolAreClampedTo16Bits) {
  EXPECT_EQ(TCncS(0, 0, "", 70000).S(), 65535);
  EXPECT_EQ(TCncS(0, 0, "", 65535).S(), 65535);
  // Only the upper end is limited; a negative value passes through as it is.
  EXPECT_EQ(TCncS(0, 0, "", -5).S(), -5);
  EXPECT_EQ(TCncF(0, 0, "", 100000).F(), 65535);
  EXPECT_EQ(TCncFAux(0, 0, "", 65536).mValue, 65535);
  EXPECT_EQ(TCncT(0, 0, "", 70000).T(), 65535);
  // Plain G and M words keep their value.
  EXPECT_EQ(TCncG(0, 0, "", 70000).Value(), 70000);
}

// The length depends on the kind of word, not on its value. A point or an axis mask adds nothing
// either: G92 and G10 stay at 0.
TEST(CncWordsTest, EncodedLengths) {
  const TCVector p(1, 2, 3, 4);
  EXPECT_EQ(TCncPop(0, 0, "").mGetCommandLen(), 0);
  EXPECT_EQ(TCncG(0, 0, "", 1).mGetCommandLen(), 0);
  EXPECT_EQ(TCncG04(0, 0, "", 4, 1).mGetCommandLen(), 0);
  EXPECT_EQ(TCncG92(0, 0, "", 92, 1, p).mGetCommandLen(), 0);
  EXPECT_EQ(TCncG10(0, 0, "", p, 10, 1, 2).mGetCommandLen(), 0);
  EXPECT_EQ(TCncN(0, 0, "", 1).mGetCommandLen(), 0);
  EXPECT_EQ(TCncW0(0, 0, "", p, 1).mGetCommandLen(), 0);
  EXPECT_EQ(TCncM(0, 0, "", 3).mGetCommandLen(), 2);
  EXPECT_EQ(TCncS(0, 0, "", 3).mGetCommandLen(), 4);
  EXPECT_EQ(TCncF(0, 0, "", 3).mGetCommandLen(), 4);
  EXPECT_EQ(TCncFAux(0, 0, "", 3).mGetCommandLen(), 6);
  EXPECT_EQ(TCncT(0, 0, "", 3).CommandLen(), 6);
  EXPECT_EQ(TCncMex(0, 0, "", 100, 1, 2, 3).mGetCommandLen(), 18);
}

TEST(CncWordsTest, CopiesCarryTheirValues) {
  const TCncG92 g92(1, 2, "G92", 92, 0b1010, TCVector(1, 2, 3, 4));
  const auto g92Copy = g92.clone();
  // ExactCast gives null unless the object is exactly a TCncG92, so this also shows that clone
  // keeps the derived type. The result does not own the object, which is why the clone stays in a
  // named variable.
  const auto* g92Typed = ExactCast<TCncG92>(g92Copy.get());
  ASSERT_NE(g92Typed, nullptr);
  EXPECT_EQ(g92Typed->AxisMask(), 0b1010);
  EXPECT_EQ(g92Typed->Value(), 92);
  EXPECT_EQ(g92Typed->mP1->a(), 4);

  const TCncG10 g10(1, 2, "", TCVector(5, 6, 7, 8), 10, 3, 20);
  const auto g10Clone = g10.clone();
  const auto* g10Copy = ExactCast<TCncG10>(g10Clone.get());
  ASSERT_NE(g10Copy, nullptr);
  EXPECT_EQ(g10Copy->P(), 3);
  EXPECT_EQ(g10Copy->L(), 20);
  EXPECT_EQ(g10Copy->mP1->z(), 7);

  const TCncMex mex(1, 2, "", 102, 7, 8, 4000000000u);
  // 4000000000 lies above the largest int32_t, 2147483647, so the three values must stay unsigned
  // through the copy.
  const TCncMex mexCopy(&mex);
  EXPECT_EQ(mexCopy.Value(), 102);
  EXPECT_EQ(mexCopy.Value1(), 7u);
  EXPECT_EQ(mexCopy.Value2(), 8u);
  EXPECT_EQ(mexCopy.Value3(), 4000000000u);

  const TCncG04 dwell(1, 2, "", 4, 1500);
  EXPECT_EQ(TCncG04(&dwell).P(), 1500);
}

TEST(CncWordsTest, GWordWithAPointCopiesIt) {
  TCVector point(1, 2, 3, 4);
  const TCncM word(0, 0, "", 6, point);
  // Changing the caller's vector after construction must not reach the word, which still reads x
  // as 1.
  point.SetItem(0, 99);
  ASSERT_NE(word.mP1, nullptr);
  EXPECT_EQ(word.mP1->x(), 1);
  // A word has at most this one point; the end point stays null.
  EXPECT_EQ(word.mP2, nullptr);
  EXPECT_EQ(word.kind(), TCncKind::M);
}

}  // namespace
}  // namespace nelvo::core
