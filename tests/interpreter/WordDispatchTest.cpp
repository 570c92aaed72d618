/*
 * Runs short G-code programs through the interpreter and compares what comes out: the objects
 * made, the log texts, the error and warning counts and the modal state left behind. Each Run
 * starts with an empty object list and log, which is why the table tests can loop over it, while
 * More carries on from the state of the last Run. The two helpers below build the expected log
 * texts, so a change of wording in the interpreter has to be made there as well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace nelvo::interp::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

using WordDispatchTest = InterpreterTest;

// An unknown word that would move the machine is an error and says so.
std::string Unknown(int32_t n, int32_t line, const std::string& text, bool error = false) {
  // Log entries are compared whole, spelling included, so this text can change only together with
  // the interpreter's.
  return std::string(error ? "Error" : "Warning") +
         ": Unkown command or parameter in program line No " + std::to_string(n) + ", text line " +
         std::to_string(line) + ", Code: " + text;
}

std::string Param(const std::string& info, int32_t n, int32_t line, const std::string& text,
                  const std::string& message) {
  return info + " in program line N " + std::to_string(n) + ", text line " +
         std::to_string(line + 1) + ", command " + text + " " + message;
}

TEST_F(WordDispatchTest, CommandsShareALineLeftToRight) {
  Run({"N10 G00 X0 Y0 M03 S1000"});
  const std::vector<core::TCncBase*> objects = Objects();
  // An entry is the type name, a blank and the object's hint. The G00 hint ends in a blank of its
  // own, which has to stay. N10 adds no entry, since it only numbers the objects of its line.
  EXPECT_THAT(Kinds(objects), ElementsAre("TCncExG00 G00 ", "TCncM Add M03", "TCncS Change Speed"));
  for (const core::TCncBase* object : objects) {
    EXPECT_EQ(object->mN, 10);
    EXPECT_EQ(object->mPL, 0);
  }
  EXPECT_EQ(As<core::TCncM>(objects[1])->Value(), 3);
  EXPECT_EQ(As<core::TCncS>(objects[2])->S(), 1000);
  EXPECT_THAT(Log(), IsEmpty());
}

TEST_F(WordDispatchTest, MWords) {
  struct Case {
    std::string word;
    int32_t value;
    std::string hint;
  };
  const Case cases[] = {
      {"M00", 0, "Add M00"},     {"M03", 3, "Add M03"},     {"M3", 3, "Add M03"},
      {"M04", 4, "Add M04"},     {"m4", 4, "Add M04"},      {"M05", 5, "Add M05"},
      {"M06", 5, "Add M05"},     {"M08", 8, "Add M08"},     {"M8", 8, "Add M08"},
      {"M09", 9, "Add M09"},     {"M9", 9, "Add M09"},      {"M10", 10, "Add M10"},
      {"M11", 11, "Add M11"},    {"M12", 12, "Add M12"},    {"M51", 51, "Add M51"},
      {"M68", 68, "Add M68"},    {"M69", 69, "Add M69"},    {"M30", 30, "Add M30"},
      {"M200", 200, "Add M200"}, {"M201", 201, "Add M201"},
  };
  for (const Case& c : cases) {
    Run({c.word});
    // A fatal check, because the next line reads element 0 and an empty list has none.
    ASSERT_EQ(Objects().size(), 1u) << c.word;
    const auto* m = As<core::TCncM>(Objects()[0]);
    ASSERT_NE(m, nullptr) << c.word;
    EXPECT_EQ(m->Value(), c.value) << c.word;
    EXPECT_EQ(m->Hint(), c.hint) << c.word;
  }
  // Only the listed forms exist.
  for (const std::string word : {"M5", "M6", "M0", "M1", "G4", "G001", "M030", "G1.0", "Q1"}) {
    Run({word});
    EXPECT_THAT(Objects(), IsEmpty()) << word;
    // Without an N word the block number is 0. A lone unknown word drops no move, so the entry is
    // a warning.
    EXPECT_THAT(Log(), ElementsAre(Unknown(0, 1, word))) << word;
  }
}

TEST_F(WordDispatchTest, AnUnknownWordDropsTheRestOfItsLineAndIsCountedByWhatItDrops) {
  struct Case {
    std::string line;
    int32_t errors, warnings;
  };
  // The severity follows from what is lost with the line. "M5 M03" loses only a switch and gives a
  // warning, while "M5 G00 X10" loses a move and gives an error.
  const Case cases[] = {
      {"M5", 0, 1},     {"M5 M03", 0, 1},  {"M5 G00 X10", 1, 0},  // drops a move
      {"M5 g1", 1, 0},  {"X10 Y5", 1, 0},  // no modal motion: a coordinate alone is unknown
      {"M5 I3", 1, 0},  {"M5 G52", 1, 0},  {"M5 G06", 1, 0},
      {"M5 G89", 1, 0}, {"M5 F100", 0, 1}, {"M5 H1", 0, 1},
  };
  for (const Case& c : cases) {
    Run({c.line});
    EXPECT_THAT(Objects(), IsEmpty()) << c.line;
    EXPECT_EQ(Errors(), c.errors) << c.line;
    EXPECT_EQ(Warnings(), c.warnings) << c.line;
  }
  // The block number lasts until the next N word, so the entry for the second line still names N
  // 10.
  Run({"N10 G00 X0", "M5"});
  EXPECT_THAT(Log(), ElementsAre(Unknown(10, 2, "M5")));
  // Spelled out once in full, so that a mistake in Unknown cannot hide behind its own use.
  EXPECT_EQ(Log()[0],
            "Warning: Unkown command or parameter in program line No 10, text line 2, Code: M5");
}

TEST_F(WordDispatchTest, ErrorsAreCountedBeyondTheLogsBound) {
  // A coordinate without a motion mode makes no motion modal, so all 21 lines fail alike. The
  // count has to reach 21 however many texts the log keeps.
  Run(std::vector<std::string>(21, "X10 Y5"));
  EXPECT_EQ(Errors(), 21);
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(WordDispatchTest, LinesThatCannotBeSplit) {
  // Twenty-one words of four characters make 84 in all, so this line fails by its number of words,
  // whereas the next one is a single word of 256 characters.
  std::string words;
  for (int i = 0; i < 21; ++i) {
    words += "M03 ";
  }
  const std::string tooLong(256, 'M');
  Run({words, tooLong});
  EXPECT_THAT(Objects(), IsEmpty());
  // The words end in a blank and the text after them starts with one, so two blanks meet in the
  // expected entry.
  EXPECT_THAT(Log(), ElementsAre("Warning 00323: Program line 00001: Command: " + words +
                                     " Parameter size exceeds allowed size",
                                 "Error in program line N 0, text line 2, command " + tooLong +
                                     " mal formded G-Code line"));
  EXPECT_EQ(Errors(), 1);
  EXPECT_EQ(Warnings(), 1);
}

TEST_F(WordDispatchTest, WordsThatAreNoIntegersGiveTheUnknownWordEntry) {
  struct Case {
    std::string line;
    std::vector<std::string> kinds;
    int32_t errors, warnings;
  };
  // Empty kinds mean that the whole line was dropped. "N5O G00 X1" loses its move and is an error,
  // but "Tx G00 X1" still moves and only warns.
  const Case cases[] = {
      {"F100.5 M03", {}, 0, 1},
      {"S1e3 M03", {}, 0, 1},
      {"N1.5 M03", {}, 0, 1},
      {"N5O G00 X1", {}, 1, 0},
      {"N", {}, 0, 1},
      // T drops only its own word.
      {"T2.5 M03", {"TCncM Add M03"}, 0, 1},
      {"Tx G00 X1", {"TCncExG00 G00 "}, 0, 1},
  };
  for (const Case& c : cases) {
    Run({c.line});
    EXPECT_THAT(Kinds(Objects()), ElementsAreArray(c.kinds)) << c.line;
    ASSERT_EQ(Log().size(), 1u) << c.line;
    // The entry quotes the whole line, not just the bad word, and a malformed N leaves the block
    // number at 0.
    EXPECT_EQ(Log()[0], Unknown(0, 1, c.line, c.errors > 0));
    EXPECT_EQ(Errors(), c.errors) << c.line;
    EXPECT_EQ(Warnings(), c.warnings) << c.line;
  }
}

TEST_F(WordDispatchTest, FeedsAndSpeedsFitTheControllersSixteenBits) {
  Run({"F300 S-5 F70000", "S65535 S65536"});
  // S-5 makes no object, while F70000 and S65536 are cut to 65535 and kept. Five words therefore
  // leave four objects, with S65535 at index 2 and S65536 at index 3.
  EXPECT_THAT(Kinds(Objects()), ElementsAre("TCncF Change Feed", "TCncF Change Feed",
                                            "TCncS Change Speed", "TCncS Change Speed"));
  EXPECT_EQ(As<core::TCncF>(Objects()[0])->F(), 300);
  EXPECT_EQ(As<core::TCncF>(Objects()[1])->F(), 65535);
  EXPECT_EQ(As<core::TCncS>(Objects()[3])->S(), 65535);
  EXPECT_EQ(cnc->ModalState().mCurrentFeed, 65535);
  EXPECT_THAT(Log(),
              ElementsAre(Param("Warning", 0, 0, "F300 S-5 F70000", "Value out of range S-5"),
                          Param("Warning", 0, 0, "F300 S-5 F70000", "Value out of range F70000"),
                          Param("Warning", 0, 1, "S65535 S65536", "Value out of range S65536")));
  EXPECT_EQ(Warnings(), 3);
  // A refused feed leaves the current one.
  More({"F-1"});
  EXPECT_EQ(cnc->ModalState().mCurrentFeed, 65535);
}

TEST_F(WordDispatchTest, AFeedWordOfItsOwnSetsTheCurrentFeed) {
  // G00 takes no F, so the F is a word of its own.
  Run({"G00 X10 F200"});
  EXPECT_THAT(Kinds(Objects()), ElementsAre("TCncExG00 G00 ", "TCncF Change Feed"));
  EXPECT_EQ(cnc->ModalState().mCurrentFeed, 200);
}

TEST_F(WordDispatchTest, RadiusCompensationModes) {
  Run({"G01 X1", "G41", "G01 X2", "G41", "G01 X3", "G40 G40"});
  const std::vector<core::TCncBase*> objects = Objects();
  // A mode change closes the open contour, so X1 stands apart from X2 and X3. The second G40
  // changes nothing and adds no object.
  EXPECT_THAT(Kinds(objects), ElementsAre("TGeometry Geometry", "TCncG Set mode G41",
                                          "TGeometry Geometry", "TCncG Set mode G40"));
  EXPECT_EQ(As<core::TCncG>(objects[1])->Value(), 41);
  auto* second = As<core::TGeometry>(objects[2]);
  EXPECT_EQ(second->mGMode, 41);
  // The repeated G41 made nothing and left the contour open.
  EXPECT_EQ(second->mGeoList.size(), 2u);
  EXPECT_EQ(As<core::TGeometry>(objects[0])->mGMode, 40);
}

TEST_F(WordDispatchTest, UnitsScaleLengthsOnly) {
  Run({"G20", "G00 X1 F10", "G21", "G00 Y1"});
  EXPECT_THAT(Kinds(Objects()),
              ElementsAre("TCncG Set inch mode G20", "TCncExG00 G00 ", "TCncF Change Feed",
                          "TCncG Set metric mode G21", "TCncExG00 G00 "));
  EXPECT_EQ(As<core::TCncG>(Objects()[0])->Value(), 20);
  // One inch is 25.4 mm. The feed keeps its programmed 10, and after G21 the Y1 is 1 again.
  EXPECT_DOUBLE_EQ(Objects()[1]->mP2->x(), 25.4);
  EXPECT_EQ(As<core::TCncF>(Objects()[2])->F(), 10);
  EXPECT_DOUBLE_EQ(cnc->C0().y(), 1);
}

TEST_F(WordDispatchTest, LowerCaseLettersAreAccepted) {
  Run({"g01 x10 y2", "n7 m03"});
  EXPECT_DOUBLE_EQ(cnc->C0().x(), 10);
  EXPECT_DOUBLE_EQ(cnc->C0().y(), 2);
  EXPECT_EQ(cnc->ModalState().mCurrentN, 7);
}

TEST_F(WordDispatchTest, BlockNumbersAndTheirObjects) {
  Run({"N5 M03"});
  // By default an N word makes no object, so M03 comes first.
  EXPECT_EQ(Objects()[0]->mN, 5);
  cnc->SetGenerateProgramNo(true);
  Run({"N6", "N-7 M03"});
  // With the option on, each N word adds an object ahead of the rest of its line. The option
  // outlasts the start of a new Run, and negative numbers are accepted.
  EXPECT_THAT(Kinds(Objects()),
              ElementsAre("TCncN Empty program line", "TCncN Empty program line", "TCncM Add M03"));
  EXPECT_EQ(As<core::TCncN>(Objects()[1])->Value(), -7);
  EXPECT_EQ(Objects()[2]->mN, -7);
}

TEST_F(WordDispatchTest, AbsoluteAndIncrementalDimensions) {
  Run({"G91", "G00 X2", "G00 X2", "G90", "G00 X2"});
  // G91 and G90 make no objects, so the indexes count moves only. The incremental steps end at 2
  // and then 4, and the absolute X2 goes back to 2.
  EXPECT_DOUBLE_EQ(Objects()[0]->mP2->x(), 2);
  EXPECT_DOUBLE_EQ(Objects()[1]->mP2->x(), 4);
  EXPECT_DOUBLE_EQ(Objects()[2]->mP2->x(), 2);
  EXPECT_TRUE(cnc->ModalState().mKM == false);
}

TEST_F(WordDispatchTest, EmptyAndCommentLinesMakeNothing) {
  Run({"", "   ", "; comment", "(comment)", "G01 X10 (cut) Y20"});
  // The comment inside the last line does not split it: X10 and Y20 belong to one G01 and make one
  // object.
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_DOUBLE_EQ(cnc->C0().y(), 20);
  EXPECT_THAT(Log(), IsEmpty());
}

}  // namespace
}  // namespace nelvo::interp::test
