#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/interpreter/InterpreterFixture.h"

// Program text is outside input: whatever the bytes, each line ends in
// objects or log entries, never in a crash or an exception. Run under the
// sanitizers this also covers out-of-bounds reads and leaks.
namespace nelvo::interp::test {
namespace {

using ProgramTextFuzzTest = InterpreterTest;

// Lines of random bytes, up to 1,000 of them.
std::vector<std::string> RandomBytes(std::mt19937& random, size_t count) {
  std::uniform_int_distribution<int> length(0, 1000);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::string> lines;
  for (size_t i = 0; i < count; ++i) {
    std::string line(static_cast<size_t>(length(random) % (i % 4 == 0 ? 1001 : 300)), ' ');
    for (char& c : line) {
      c = static_cast<char>(byte(random));
    }
    lines.push_back(line);
  }
  return lines;
}

// Lines of real words with odd values, which reach the handlers.
std::vector<std::string> RandomWords(std::mt19937& random, size_t count) {
  static const std::vector<std::string> words = {
      "G00", "G01",  "G1",   "G02",  "G03",   "G04", "G10", "G20", "G21",   "G40",   "G41",
      "G42", "G52",  "G54",  "G55",  "G59.9", "G90", "G91", "G92", "G92.1", "G92.2", "M03",
      "M30", "M100", "M101", "M102", "T",     "N",   "F",   "S",   "X",     "Y",     "Z",
      "A",   "B",    "C",    "D",    "E",     "I",   "J",   "L",   "P",     "O",     "M",
      "V",   "@\"",  "(",    ")",    ";",     "G81", "G66"};
  static const std::vector<std::string> values = {
      "",     "0",     "1",    "-1",    "2",      "3",         "10",         "19",    "20",
      "1.5",  "1,5",   "-0",   "1e308", "1e-320", "999999999", "-999999999", "65536", "2147483648",
      "0x1F", "0b101", "0xZZ", "nan",   "O",      "1..2",      "+5",         "14",    "15"};
  std::uniform_int_distribution<size_t> wordCount(0, 24);
  std::uniform_int_distribution<size_t> pickWord(0, words.size() - 1);
  std::uniform_int_distribution<size_t> pickValue(0, values.size() - 1);
  std::vector<std::string> lines;
  for (size_t i = 0; i < count; ++i) {
    std::string line;
    for (size_t n = wordCount(random); n > 0; --n) {
      line += words[pickWord(random)] + values[pickValue(random)] + " ";
    }
    lines.push_back(line);
  }
  return lines;
}

TEST_F(ProgramTextFuzzTest, RandomBytesNeverCrashTheInterpreter) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 4; ++round) {
    const std::vector<std::string> lines = RandomBytes(random, 500);
    EXPECT_NO_THROW(Run(lines));
    EXPECT_GT(cnc->LogStack().Count(), 0);
  }
}

TEST_F(ProgramTextFuzzTest, RandomWordsNeverCrashTheInterpreter) {
  std::mt19937 random(7);
  for (int round = 0; round < 8; ++round) {
    cnc->C0() = core::TCVector();
    EXPECT_NO_THROW(Run(RandomWords(random, 500)));
  }
}

}  // namespace
}  // namespace nelvo::interp::test
