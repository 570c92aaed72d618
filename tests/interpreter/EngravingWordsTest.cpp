/*
 * Drives the engraving words G66 to G70 through the interpreter and checks the generated moves,
 * the log and the state of the vector font. The fixture writes two small fonts to a temporary
 * folder and gives the processor a font object that looks there. Text and font settings are then
 * read from that object, while strokes are read from the shape nodes in the object list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CncWords.h"
#include "core/Geometry.h"
#include "interpreter/VectorFont.h"
#include "tests/interpreter/ChrFontWriter.h"
#include "tests/interpreter/InterpreterFixture.h"
#include "tests/support/TempDir.h"

namespace nelvo::interp::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

class EngravingWordsTest : public InterpreterTest {
protected:
  void SetUp() override {
    // The base SetUp creates cnc, so it has to run before the font can be stored there and given
    // the address of its log.
    InterpreterTest::SetUp();
    nelvo::test::ChrFontWriter::WithT().Write(fonts / "GOTH.CHR");
    nelvo::test::ChrFontWriter::WithT(20).Write(fonts / "BMINE.CHR");
    cnc->Generators.mFont = std::make_unique<TVectorFont>(fonts.str(), &cnc->LogStack());
  }
  TVectorFont& Font() { return *cnc->Generators.mFont; }
  // TearDown frees cnc, and the font with it, before this folder is removed.
  nelvo::test::TempDir fonts;
};

TEST_F(EngravingWordsTest, G66EngravesTheTextFromTheStartPoint) {
  Run({"G68 C0 D0", "G69 H10", "G66 @\"T\" X0 Y0 E0.5 R0.5"});
  const auto shapes = Shapes();
  ASSERT_EQ(shapes.size(), 1u);
  // The bar of the T is cut from X 0 to 5 at height 10.02, the stem from there down to Y 0 at X
  // 2.5. Between them the tool lifts to 0.5, crosses and plunges again. The path list holds these
  // links too; mGeoList has just the two strokes.
  EXPECT_THAT(
      Moves(shapes[0]->mPathList),
      ElementsAre("TCncExG00 0,0,0 > 0,0,0.5", "TCncExG00 0,0,0.5 > 0,10.02,0.5",
                  "TCncExG01 0,10.02,0.5 > 0,10.02,-0.5", "TCncExG01 0,10.02,-0.5 > 5,10.02,-0.5",
                  "TCncExG00 5,10.02,-0.5 > 5,10.02,0.5", "TCncExG00 5,10.02,0.5 > 2.5,10.02,0.5",
                  "TCncExG01 2.5,10.02,0.5 > 2.5,10.02,-0.5",
                  "TCncExG01 2.5,10.02,-0.5 > 2.5,0,-0.5"));
  EXPECT_EQ(shapes[0]->mGeoList.size(), 2u);
  EXPECT_EQ(shapes[0]->mGMode, 40);
  // The next move starts where the text ended.
  More({"G01 X9"});
  const auto* contour = core::ExactCast<core::TGeometry>(Objects().back());
  ASSERT_NE(contour, nullptr);
  EXPECT_THAT(Moves(contour->mGeoList), ElementsAre("TCncExG01 2.5,0,-0.5 > 9,0,-0.5"));
}

TEST_F(EngravingWordsTest, G66UnderCompensationSavesAndRestoresTheMode) {
  Run({"G00 X0 Y0", "G41", "G66 @\"AB\" X0 Y0"});
  const std::vector<std::string> kinds = Kinds(Objects());
  const auto save = std::find(kinds.begin(), kinds.end(), "TCncG Save G41-Mode");
  ASSERT_NE(save, kinds.end());
  // Comparing from the save word onward leaves out what G00 and G41 produced and proves that
  // nothing follows the restore.
  EXPECT_THAT(std::vector<std::string>(save, kinds.end()),
              ElementsAre("TCncG Save G41-Mode", "TCncShape Geometry", "TCncG Restore G41-Mode"));
  const auto objects = Objects();
  const auto* restore = dynamic_cast<const core::TCncG*>(objects.back());
  ASSERT_NE(restore, nullptr);
  EXPECT_EQ(restore->mValue, 41);
  // The fixture's font spans "A" to "T": lower case is not in it.
  Run({"G66 @\"Tx\""});
  EXPECT_THAT(Log(), ElementsAre(HasSubstr("Characters not in font skipped: Tx")));
  EXPECT_EQ(Warnings(), 1);
}

TEST_F(EngravingWordsTest, BWordsAreTheTextAndTheUserFontName) {
  Run({"G66 BTEST X0 Y0"});
  // The B is part of the text here, not a parameter letter to strip.
  EXPECT_EQ(Font().mFontParams.TxtStr, "BTEST");

  Run({"G70"});
  EXPECT_THAT(Log(), ElementsAre(HasSubstr("has not enough parameters")));

  // Only bare ".CHR" names inside the font folder; the name keeps its B.
  nelvo::test::TempDir outside;
  // BX.CHR exists in the working directory but not in the font folder, so a lookup relative to the
  // working directory would wrongly fill entry 12.
  nelvo::test::ChrFontWriter::WithT().Write(outside / "BX.CHR");
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(outside.path());
  Run({"G70 B../x.CHR", "G70 B/tmp/X.CHR", "G70 BX.TXT", "G70 BX.CHR"});
  // The working directory belongs to the whole process, so it is put back before anything else
  // runs.
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(Font().Entry(12).FileName.empty());

  Run({"G70 BMINE.CHR", "G67 A12 H5 O0"});
  EXPECT_EQ(Font().Entry(12).FileName, "BMINE.CHR");
  EXPECT_EQ(Font().fontdef.Font, 12);
  EXPECT_EQ(Font().prResult, 0);
  EXPECT_EQ(Font().fontdef.DrawFont, Font().Entry(12).Font);
  // H5 gives 251 and H2 below gives 101: 50 per unit of H, plus 1.
  EXPECT_EQ(Font().iTextHeight("T"), 251);
  Run({"G69 H2"});
  EXPECT_EQ(Font().iTextHeight("T"), 101);
}

}  // namespace
}  // namespace nelvo::interp::test
