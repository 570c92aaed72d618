/*
 * Checks how log messages are worded and how the logger stores, counts and hands them out. Add
 * does two separate things: it stores the entry while there is room, and it raises a counter if
 * the form used is a counting one. ErrorCount and WarningCount read those counters, whereas
 * GetErrorCount looks at the numbers of the stored entries, so the two can differ. Clearing resets
 * entries and counters but keeps the bound.
 */
#include "core/MessageLogger.h"

#include <gtest/gtest.h>

#include <climits>
#include <thread>
#include <vector>

namespace nelvo::core {
namespace {

// Line numbers are zero-based here and printed one higher, so 17 reads as 00018.
struct FullTextCase {
  int32_t errorNo;
  int32_t lineNo;
  const char* expected;
};

// The number picks the prefix: 0 to 499 warn, 501 to 999 are errors, and 500, 1000 and above, and
// -1 are information. Below -1 the text stands alone, even when a line is given. Padding is to
// five digits, and longer numbers are printed in full.
TEST(LogMessageTest, FullTextByNumberAndLine) {
  const FullTextCase cases[] = {
      {123, 17, "Warning 00123: Program line 00018: text"},
      {123, -2, "Warning 00123: text"},
      {123, -1, "Warning 00123: text"},  // -1 is "no line" as well
      {200, 0, "Warning 00200: Program line 00001: text"},
      {0, 3, "Warning 00000: Program line 00004: text"},
      {499, -2, "Warning 00499: text"},
      {500, 4, "Information 00500: Program line 00005: text"},
      {501, -2, "Error 00501: text"},
      {800, 12, "Error 00800: Program line 00013: text"},
      {999, -2, "Error 00999: text"},
      {1000, -2, "Information 01000: text"},
      {-1, -2, "Information -00001: text"},
      {-2, 5, "text"},
      {INT_MIN, -2, "text"},
      {123, 70000, "Warning 00123: Program line 70001: text"},
      {123, 123456, "Warning 00123: Program line 123457: text"},
      {70000, -2, "Information 70000: text"},
  };
  for (const FullTextCase& c : cases) {
    EXPECT_EQ(TLogMessage(c.errorNo, c.lineNo, -2, "text").FullText(), c.expected)
        << c.errorNo << " line " << c.lineNo;
  }
}

TEST(LogMessageTest, ShortFormsHaveNoLineOrNumber) {
  const TLogMessage plain("just text");
  EXPECT_EQ(plain.mErrorNo, -2);
  EXPECT_EQ(plain.LineNo(), -2);
  EXPECT_EQ(plain.N(), -2);
  EXPECT_EQ(plain.FullText(), "just text");

  const TLogMessage numbered(128, "pocket");
  EXPECT_EQ(numbered.LineNo(), -2);
  EXPECT_EQ(numbered.N(), -2);
  EXPECT_EQ(numbered.FullText(), "Warning 00128: pocket");

  TLogMessage copy(numbered);
  copy.Assign(800, 9, 40, "radius");
  EXPECT_EQ(copy.FullText(), "Error 00800: Program line 00010: radius");
  EXPECT_EQ(copy.N(), 40);
  EXPECT_EQ(numbered.Msg(), "pocket");

  // A default message holds zeros, not the -2 that the short forms use for an absent number or
  // line.
  const TLogMessage empty;
  EXPECT_EQ(empty.mErrorNo, 0);
  EXPECT_EQ(empty.mLineNo, 0);
  EXPECT_EQ(empty.mN, 0);
  EXPECT_EQ(empty.Msg(), "");
}

TEST(MessageLoggerTest, OnlyTheFourValueAddCountsAmongTheNumberedForms) {
  TMessageLogger log;
  log.Add("plain");
  log.Add(800, "numbered without line");
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_EQ(log.WarningCount(), 0);
  EXPECT_EQ(log.GetItemText(0), "plain");

  // The counters split at 500 and know no information class: 499 and -1 count as warnings, 500 and
  // 1000 as errors.
  log.Add(499, 1, 1, "w");
  log.Add(500, 2, 2, "i");
  log.Add(1000, 3, 3, "i");
  log.Add(-1, 4, 4, "i");
  EXPECT_EQ(log.ErrorCount(), 2);     // 500 and 1000
  EXPECT_EQ(log.WarningCount(), 2);   // 499 and -1
  // The stored 800 is included here although its two-value Add raised no counter.
  EXPECT_EQ(log.GetErrorCount(), 3);  // stored 800, 500, 1000
  EXPECT_EQ(log.Count(), 6);
  EXPECT_EQ(log.GetItemText(3), "Information 00500: Program line 00003: i");
}

TEST(MessageLoggerTest, CountedTextOnlyAddReadsAsTheTextAlone) {
  TMessageLogger log;
  log.Add("x", TLogCount::Error);
  log.Add("y", TLogCount::Warning);
  EXPECT_EQ(log.GetItemText(0), "x");
  EXPECT_EQ(log.GetItemText(1), "y");
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_EQ(log.WarningCount(), 1);
}

// The listing marks the lines of what was counted as an error, whatever the
// entry's number or form says; warnings and entries about no line mark none.
TEST(MessageLoggerTest, ErrorLinesAreTheLinesOfTheCountedErrorsEachOnce) {
  TMessageLogger log;
  log.Add(900, 7, 0, "arc");
  log.Add(123, 2, 0, "warning");
  log.Add("unknown word", TLogCount::Error, 4);
  log.Add("leftover word", TLogCount::Warning, 3);
  log.Add(800, 4, 0, "again");
  log.Add(126, kNoLogLine, kNoLogLine, "empty");
  log.Add("no line", TLogCount::Error);
  log.Add(500, 1, 0, "information");
  log.Add(600, "numbered without line");
  EXPECT_EQ(log.ErrorLines(), (std::vector<int32_t>{1, 4, 7}));
  EXPECT_EQ(log.ErrorCount(), 5);
  log.clear();
  EXPECT_TRUE(log.ErrorLines().empty());
}

TEST(MessageLoggerTest, StoresOnePastTheBoundButCountsEveryCall) {
  TMessageLogger log;
  EXPECT_EQ(log.MaxMessageCount(), 50);
  for (int i = 0; i < 60; ++i) {
    log.Add(123, i, i, "w");
  }
  // An entry is still stored when the count equals the bound, hence 50 + 1; the other nine are
  // only counted.
  EXPECT_EQ(log.Count(), 51);
  EXPECT_EQ(log.WarningCount(), 60);
  // Errors after a flood of warnings still reach the counter.
  for (int i = 0; i < 25; ++i) {
    log.Add(800, i, i, "e");
    log.Add("t", TLogCount::Error);
  }
  log.Add("dropped");
  EXPECT_EQ(log.Count(), 51);
  EXPECT_EQ(log.ErrorCount(), 50);
  // The 50 errors came after the store was full, so no stored entry has an error number.
  EXPECT_EQ(log.GetErrorCount(), 0);
  EXPECT_EQ(log.GetItemText(50), "Warning 00123: Program line 00051: w");

  log.clear();
  EXPECT_EQ(log.Count(), 0);
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_EQ(log.WarningCount(), 0);
  EXPECT_EQ(log.MaxMessageCount(), 50);
  for (int i = 0; i < 55; ++i) {
    log.Add("again");
  }
  EXPECT_EQ(log.Count(), 51);
}

// With one entry stored, index 1 is already out of range. Such an index yields an empty result
// instead of throwing.
TEST(MessageLoggerTest, OutOfRangeIndexesGiveNothing) {
  TMessageLogger log;
  EXPECT_FALSE(log.Items(0));
  EXPECT_EQ(log.GetItemText(0), "");
  log.Add(200, 0, 7, "seq");
  for (int32_t index : {-1, 1, INT_MAX, INT_MIN}) {
    EXPECT_FALSE(log.Items(index)) << index;
    EXPECT_EQ(log.GetItemText(index), "") << index;
  }
  ASSERT_TRUE(log.Items(0));
  EXPECT_EQ(log.Items(0)->N(), 7);
}

// Storing is allowed while the count is not above the bound: 0 lets in the first entry and stops
// the second, and -1 stops even the first. Counting goes on regardless.
TEST(MessageLoggerTest, ABoundOfZeroKeepsOneEntryAndANegativeOneKeepsNone) {
  TMessageLogger log;
  log.SetMaxMessageCount(0);
  log.Add("a");
  log.Add("b");
  EXPECT_EQ(log.Count(), 1);
  log.clear();
  log.SetMaxMessageCount(-1);
  log.Add(123, 1, 1, "a");
  EXPECT_EQ(log.Count(), 0);
  EXPECT_EQ(log.WarningCount(), 1);
}

// Mirrors a load: the processing thread writes while the user interface
// polls the counters and copies entries. Run under the sanitizers it shows
// that readers never touch the list unguarded.
TEST(MessageLoggerTest, ReadersMayPollWhileTheWriterAppends) {
  TMessageLogger log;
  // The bound must exceed the 2000 entries written. With the default of 50 the store would stop at
  // 51 and the polling loop below would never end.
  log.SetMaxMessageCount(10000);
  std::thread writer([&log] {
    for (int i = 0; i < 2000; ++i) {
      log.Add(i % 2 ? 800 : 123, i, i, "entry");
    }
  });
  int32_t lastErrors = 0;
  while (log.Count() < 2000) {
    const int32_t errors = log.ErrorCount();
    // The counter may rise between two polls but must not fall, as nothing clears the log
    // meanwhile.
    EXPECT_GE(errors, lastErrors);
    lastErrors = errors;
    // A snapshot of its own, so the writer can go on appending while it is read.
    const std::vector<TLogMessage> snapshot = log.Entries();
    if (!snapshot.empty()) {
      EXPECT_EQ(snapshot.back().Msg(), "entry");
    }
    (void)log.GetItemText(static_cast<int32_t>(snapshot.size()) - 1);
  }
  writer.join();
  // Odd values of i log 800 and even ones 123, so the 2000 calls split into 1000 errors and 1000
  // warnings. The totals are read after the join, when no call is still under way.
  EXPECT_EQ(log.ErrorCount(), 1000);
  EXPECT_EQ(log.WarningCount(), 1000);
}

}  // namespace
}  // namespace nelvo::core
