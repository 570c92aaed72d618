/*
 * Pins down the jog settings: defaults, the text of the written section, round trips, range
 * handling and mode stepping. Tests that need steps first call ReadIni with an empty IniFile,
 * because a fresh object has zero steps and plain numbered captions until a read fills in the
 * defaults. Round trips write one object to an IniFile and read it into a second one. The last
 * test takes the axis vector alone, where a bad index raises instead of giving 0 or an error code.
 */
#include "machine/settings/JogInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace nelvo::machine {
namespace {

using platform::IniFile;

TEST(JogInfoTest, AFreshObjectIsOffWithNumberedCaptions) {
  TJogInfo jog;
  // Modes 0 to 2 have steps; mode 3 is the off state.
  EXPECT_EQ(jog.SelMode(), 3);
  EXPECT_FALSE(jog.Enabled());
  EXPECT_EQ(jog.Caption(0), "Jog0");
  EXPECT_EQ(jog.Caption(2), "Jog2");
  EXPECT_EQ(jog.GetCurrentModeCaption(), "JOG OFF");
  EXPECT_EQ(jog.StepValue(0, 0), 0);
}

TEST(JogInfoTest, AnEmptyFileGivesTheDefaultStepsAndCaptions) {
  TJogInfo jog;
  ASSERT_EQ(jog.ReadIni(IniFile()), 0);
  const int32_t steps[] = {1, 10, 100};
  for (int m = 0; m < 3; ++m) {
    for (int axis = 0; axis < 4; ++axis)
      EXPECT_EQ(jog.StepValue(m, axis), steps[m]);
  }
  EXPECT_EQ(jog.Caption(0), "Jog 0.01");
  EXPECT_EQ(jog.Caption(1), "Jog 0.1");
  EXPECT_EQ(jog.Caption(2), "Jog 0.5");
  EXPECT_EQ(jog.Caption(3), "JOG OFF");
  EXPECT_EQ(jog.Caption(4), "Jog mode out of range");
}

TEST(JogInfoTest, AWrittenSectionStartsWithTheCommentsAndReadsBackOnlyItsRealKeys) {
  TJogInfo jog;
  jog.ReadIni(IniFile());
  IniFile ini;
  ASSERT_EQ(jog.WriteIni(ini), 0);
  jog.WriteIni(ini);  // a second write must not repeat the comments
  // Parsing the text again makes the key check below cover what a file would give back; the
  // comment lines end in "=" and must still not count as keys.
  ini.SetText(ini.GetText());
  const std::string text = ini.GetText();
  EXPECT_EQ(text.rfind("[JogInfo]\n; Configuration of Jog-mode=\n"
                       "; index 0.. at the end specifies related axis, x=0, y=1, z=2 etc.., =\n"
                       "JogMode0.Caption=Jog 0.01\nJogMode0.Steps0=1\n",
                       0),
            0u)
      << text;
  // "[JogInfo]" and its line break take 10 characters, so the first comment starts at offset 10. A
  // search from 20 passes over it and can only find a repeat.
  EXPECT_EQ(text.find("; Configuration", 20), std::string::npos);
  EXPECT_EQ(text.find("JOG OFF"), std::string::npos);
  const std::vector<std::string> keys = ini.ReadSection("JogInfo");
  // Three captions and twelve steps.
  ASSERT_EQ(keys.size(), 15u);
  EXPECT_EQ(keys.back(), "JogMode2.Steps3");
}

TEST(JogInfoTest, StepsAndCaptionsRoundTrip) {
  TJogInfo jog;
  jog.ReadIni(IniFile());
  EXPECT_EQ(jog.SetStepValue(2, 3, 65535), 0);
  EXPECT_EQ(jog.SetStepValue(1, 0, 7), 0);
  jog.mSetCaption(1, "Fine");
  jog.mSetCaption(5, "ignored");
  IniFile ini;
  jog.WriteIni(ini);
  TJogInfo back;
  ASSERT_EQ(back.ReadIni(ini), 0);
  EXPECT_EQ(back.StepValue(2, 3), 65535);
  EXPECT_EQ(back.StepValue(1, 0), 7);
  EXPECT_EQ(back.StepValue(1, 1), 10);
  EXPECT_EQ(back.Caption(1), "Fine");
}

TEST(JogInfoTest, OutOfRangeModesAndAxesAreAnsweredWithoutChange) {
  TJogInfo jog;
  jog.ReadIni(IniFile());
  jog.SetJogMode(1);
  EXPECT_EQ(jog.StepValue(1, 4), 0);
  EXPECT_EQ(jog.SelValue(4), 0);
  EXPECT_EQ(jog.SelValue(-1), 0);
  // The result tells a bad mode (1) from a bad axis (2). The value 5 is no default step, so the
  // loop below would notice it in any slot.
  EXPECT_EQ(jog.SetStepValue(3, 0, 5), 1);
  EXPECT_EQ(jog.SetStepValue(0, 4, 5), 2);
  for (int m = 0; m < 3; ++m) {
    for (int axis = 0; axis < 4; ++axis)
      EXPECT_NE(jog.StepValue(m, axis), 5);
  }
}

TEST(JogInfoTest, ModesStepRoundAndSetJogModeCouplesEnabled) {
  TJogInfo jog;
  jog.ReadIni(IniFile());
  jog.mSetSelMode(0);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    jog.IncMode();
    seen.push_back(jog.SelMode());
  }
  // From mode 0 the steps visit 1, 2 and 3 and wrap to 0. Enabled stays false even on modes with
  // steps, because IncMode does not touch it; SetJogMode does.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_FALSE(jog.Enabled());
  jog.DecMode();
  EXPECT_EQ(jog.SelMode(), 3);
  jog.mSetSelMode(9);
  // After a request for mode 9, the next step has to land on 0.
  jog.IncMode();
  EXPECT_EQ(jog.SelMode(), 0);

  jog.SetJogMode(2);
  EXPECT_TRUE(jog.Enabled());
  EXPECT_EQ(jog.SelValue(2), 100);
  EXPECT_EQ(jog.GetCurrentModeCaption(), "Jog 0.5");
  jog.SetJogMode(3);
  EXPECT_FALSE(jog.Enabled());
  for (int axis = 0; axis < 4; ++axis)
    EXPECT_EQ(jog.SelValue(axis), 0);
  jog.SetJogMode(200);  // no mode: nothing to step, nothing to read out of bounds
  EXPECT_EQ(jog.SelValue(0), 0);
  EXPECT_EQ(jog.GetCurrentModeCaption(), "Jog mode out of range");
}

TEST(JogInfoTest, VectorIndicesOutsideTheFourAxesRaise) {
  TJogInt32Vector v(1, 2, 3, 4);
  // The pointer constructor copies the vector it is given, and null yields a default one.
  EXPECT_EQ(TJogInt32Vector(&v), v);
  EXPECT_EQ(TJogInt32Vector(nullptr), TJogInt32Vector());
  for (int index : {4, -1}) {
    try {
      v.mSetValue(index, 0);
      ADD_FAILURE() << index;
    } catch (const platform::Exception& e) {
      EXPECT_STREQ(e.what(), "Index of vector out of range");
    }
    EXPECT_THROW(v.mGetValue(index), platform::Exception);
  }
  IniFile ini;
  ini.SetText("[G]\nN0=5\nN3=-7\n");
  // Section "g" finds [G], so case does not matter. N1 and N2 are missing and take the default 9,
  // which gives 5, 9, 9, -7.
  EXPECT_EQ(v.ReadIni(ini, "g", "N", 9), 0);
  EXPECT_EQ(v, TJogInt32Vector(5, 9, 9, -7));
}

}  // namespace
}  // namespace nelvo::machine
