/*
 * Compares two files given as one number per line and checks the rows that TLineDiff produces.
 * Small cases are written as strings, which Lines turns into line values and Kinds turns back into
 * one letter per row. Random inputs are then replayed row by row and measured against an
 * independent LcsLength, and a last test stops a long run from its own poll callback.
 */
#include "platform/LineDiff.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace nelvo::platform {
namespace {

std::vector<uint32_t> Lines(const std::string& letters) {
  return {letters.begin(), letters.end()};
}

// Uses Kind as an index into "NADM", so the enumerators must keep the values 0 none, 1 add, 2
// delete and 3 modify.
std::string Kinds(const TLineDiff& diff) {
  std::string out;
  for (const TCompareRec& rec : diff.Compares()) {
    out += "NADM"[rec.Kind];
  }
  return out;
}

TEST(LineDiffTest, RecordsOfSmallFiles) {
  // A deleted line facing an added one becomes a single modify row, and the surplus stays as adds
  // or deletes: ABCD against XY gives two M rows, then two D rows.
  struct Case {
    std::string a, b, kinds;
  } cases[] = {
      {"ABC", "AXC", "NMN"}, {"AB", "ABC", "NNA"},   {"ABC", "AC", "NDN"},
      {"", "", ""},          {"", "AB", "AA"},       {"AB", "", "DD"},
      {"ABC", "ABC", "NNN"}, {"ABCD", "XY", "MMDD"}, {"AXXB", "AYB", "NMDN"},
  };
  for (const Case& c : cases) {
    TLineDiff diff;
    ASSERT_TRUE(diff.Execute(Lines(c.a), Lines(c.b)));
    EXPECT_EQ(Kinds(diff), c.kinds) << c.a << " / " << c.b;
  }
}

TEST(LineDiffTest, IndicesAndStatsOfOneChange) {
  TLineDiff diff;
  ASSERT_TRUE(diff.Execute(Lines("ABC"), Lines("AXC")));
  ASSERT_EQ(diff.Count(), 3);
  EXPECT_EQ(diff.Compares()[1].oldIndex1, 1);
  EXPECT_EQ(diff.Compares()[1].oldIndex2, 1);
  EXPECT_EQ(diff.DiffStats().matches, 2);
  EXPECT_EQ(diff.DiffStats().modifies, 1);
  EXPECT_EQ(diff.DiffStats().adds + diff.DiffStats().deletes, 0);
}

// Fills t so that t[i][j] is the longest common subsequence of the first i lines of a and the
// first j of b. Row and column 0 stay 0 for the empty prefix.
int LcsLength(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  std::vector<std::vector<int>> t(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      t[i][j] = a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
    }
  }
  return t[a.size()][b.size()];
}

// Plays the records back: they must turn file 1 into file 2, row by row in
// order, and be a shortest script.
TEST(LineDiffTest, RandomInputsGiveAShortestScript) {
  std::mt19937 random(20261227);
  for (int round = 0; round < 2000; ++round) {
    std::uniform_int_distribution<int> length(0, 24);
    // Three or seven different letters make repeated lines frequent, so many alignments compete.
    std::uniform_int_distribution<uint32_t> letter(0, round % 2 == 0 ? 2 : 6);
    std::vector<uint32_t> a(length(random));
    std::vector<uint32_t> b(length(random));
    for (uint32_t& v : a)
      v = letter(random);
    for (uint32_t& v : b)
      v = letter(random);
    TLineDiff diff;
    ASSERT_TRUE(diff.Execute(a, b));
    std::vector<uint32_t> rebuilt;
    int32_t next1 = 0;
    int32_t next2 = 0;
    for (const TCompareRec& rec : diff.Compares()) {
      // An add row uses no line of file 1 and a delete row none of file 2, so each counter
      // advances only on rows that own a line there.
      if (rec.Kind != ckAdd) {
        ASSERT_EQ(rec.oldIndex1, next1++);
      }
      if (rec.Kind != ckDelete) {
        ASSERT_EQ(rec.oldIndex2, next2++);
        rebuilt.push_back(b[rec.oldIndex2]);
      }
      if (rec.Kind == ckNone) {
        ASSERT_EQ(a[rec.oldIndex1], b[rec.oldIndex2]);
      }
    }
    ASSERT_EQ(next1, static_cast<int32_t>(a.size()));
    ASSERT_EQ(rebuilt, b);
    const TDiffStats& s = diff.DiffStats();
    const int lcs = LcsLength(a, b);
    ASSERT_EQ(s.matches, lcs);
    // A match uses up one line on both sides, and so does a modify, which counts as a delete plus
    // an add. For ABC against AXC that is 3 + 3 - 2 * 2 = 2, the one modify counted twice.
    ASSERT_EQ(s.adds + s.deletes + 2 * s.modifies, static_cast<int>(a.size() + b.size()) - 2 * lcs)
        << "round " << round;
  }
}

TEST(LineDiffTest, CancelFromThePollCallbackStops) {
  std::vector<uint32_t> a(5000);
  std::vector<uint32_t> b(5000);
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = static_cast<uint32_t>(i);
    // The offset keeps the two value ranges apart, so no line matches and the run lasts long
    // enough to poll.
    b[i] = static_cast<uint32_t>(i + 100000);
  }
  TLineDiff diff;
  int polls = 0;
  diff.SetPollCallback([&] {
    ++polls;
    diff.Cancel();
  });
  EXPECT_FALSE(diff.Execute(a, b));
  EXPECT_TRUE(diff.Cancelled());
  // Cancelling at the first poll must prevent a second one, and no partial rows may remain.
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(diff.Count(), 0);
  // A new run starts uncancelled.
  diff.SetPollCallback({});
  EXPECT_TRUE(diff.Execute(Lines("AB"), Lines("AB")));
  EXPECT_FALSE(diff.Cancelled());
}

}  // namespace
}  // namespace nelvo::platform
