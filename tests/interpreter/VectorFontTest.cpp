/*
 * Checks how stroke fonts are loaded from a folder and how text becomes engraving moves. A test
 * writes its font files first and then creates the TVectorFont, because the constructor already
 * tries to load GOTH.CHR and logs a failure. Gravexy turns text into a shape in the caller's list,
 * while prResult and the logger tell how an operation went. The logger keeps its entries across
 * steps and fonts, so tests clear it before they compare messages again.
 */
#include "interpreter/VectorFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/CncMoves.h"
#include "tests/interpreter/ChrFontWriter.h"
#include "tests/support/TempDir.h"

namespace nelvo::interp {
namespace {

using test::ChrFontWriter;

// Keeps only the texts in logging order; severity is checked separately through WarningCount.
std::vector<std::string> Texts(const core::TMessageLogger& log) {
  std::vector<std::string> out;
  for (const auto& m : log.Entries()) {
    out.push_back(m.Msg());
  }
  return out;
}

// Holds the target of a move, not its start, which is the target of the move before.
struct Move {
  bool rapid;
  double x, y, z;
};

std::vector<Move> Moves(const core::TCncObjectList& list) {
  std::vector<Move> out;
  for (const auto& o : list) {
    // A rapid move also passes the cast to TCncExG01, so this picks up both kinds and the second
    // cast tells them apart. Other objects are skipped.
    const auto* m = dynamic_cast<const core::TCncExG01*>(o.get());
    if (m) {
      out.push_back({dynamic_cast<const core::TCncExG00*>(o.get()) != nullptr, m->mP2->x(),
                     m->mP2->y(), m->mP2->z()});
    }
  }
  return out;
}

class VectorFontTest : public ::testing::Test {
protected:
  test::TempDir dir;
  // Each font gets a pointer to this logger. The fonts are locals of the tests and so are gone
  // before the fixture's members are destroyed.
  core::TMessageLogger log;
  std::string Folder() const { return dir.str(); }
  void WriteFont(const std::string& name, const ChrFontWriter& w = ChrFontWriter::WithT()) {
    w.Write(dir / name);
  }
  void WriteBytes(const std::string& name, const std::vector<uint8_t>& b) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // font reads it.
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
};

TEST_F(VectorFontTest, CreationLoadsGothicAndScalesTheT) {
  WriteFont("goth.chr");  // names in the folder match without case
  TVectorFont f(Folder(), &log);
  EXPECT_EQ(f.prResult, 0);
  EXPECT_TRUE(f.Entry(4).Font);
  EXPECT_EQ(f.fontdef.Font, 4);
  EXPECT_EQ(f.fontdef.JustX, 0);
  EXPECT_EQ(f.fontdef.JustY, 1);
  EXPECT_DOUBLE_EQ(f.fontdef.CharSize, 10.02);
  EXPECT_EQ(log.Count(), 0);
  f.SetTextHeight(5);
  // A pixel is 0.02 units. Height 5 asks for 250 pixels and the scaled "T" comes to 251, which is
  // 5.02 units.
  EXPECT_EQ(f.iTextHeight("T"), 251);
  EXPECT_DOUBLE_EQ(f.TextHeight("T"), 5.02);
  // Heights that cannot be scaled change nothing.
  for (const double h : {0.0, -3.0, 0.009, 1e300, std::nan("")}) {
    f.SetTextHeight(h);
    EXPECT_EQ(f.iTextHeight("T"), 251) << h;
  }
}

TEST_F(VectorFontTest, EngravesTheStrokesOfT) {
  WriteFont("GOTH.CHR");
  TVectorFont f(Folder(), &log);
  f.SetTextHeight(10);
  f.SetTextJustify(0, 0);
  core::TCncObjectList list;
  core::TCVector end;
  ASSERT_EQ(f.Gravexy(7, 3, core::TCVector(0, 0, 0), "T", 0.5, 0.5, 1.0, end, &list), 0);
  ASSERT_EQ(list.size(), 1u);
  auto* shape = dynamic_cast<core::TCncShape*>(list[0].get());
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->mGMode, 40);
  // Travel runs at Z 0.5 and cutting at Z -0.5. Each stroke is a rapid move to its start, a plunge
  // and a cut, with a lift before the next one: first the bar from X 0 to 5, then the stem from
  // the top down to Y 0. No lift follows the last stroke.
  const std::vector<Move> want = {{true, 0, 0, 0.5},         {true, 0, 10.02, 0.5},
                                  {false, 0, 10.02, -0.5},   {false, 5, 10.02, -0.5},
                                  {true, 5, 10.02, 0.5},     {true, 2.5, 10.02, 0.5},
                                  {false, 2.5, 10.02, -0.5}, {false, 2.5, 0, -0.5}};
  const std::vector<Move> got = Moves(shape->mPathList);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].rapid, want[i].rapid) << i;
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-9) << i;
  }
  // The geometry list holds just the two cuts, without travel, plunges or lifts.
  const std::vector<Move> geo = Moves(shape->mGeoList);
  ASSERT_EQ(geo.size(), 2u);
  EXPECT_NEAR(geo[0].x, 5, 1e-9);
  EXPECT_NEAR(geo[1].y, 0, 1e-9);
  // The end position is that of the last cut, still at depth, so the caller has to retract.
  EXPECT_NEAR(end.z(), -0.5, 1e-9);
  EXPECT_NEAR(end.x(), 2.5, 1e-9);
  EXPECT_EQ(shape->mPathList[0]->mN, 7);
  // Without a list to fill the call is refused with -1.
  EXPECT_EQ(f.Gravexy(7, 3, end, "T", 0.5, 0.5, 1.0, end, nullptr), -1);
}

TEST_F(VectorFontTest, JustificationAndDirectionMoveTheStart) {
  WriteFont("GOTH.CHR");
  TVectorFont f(Folder(), &log);
  f.SetTextHeight(10);  // "T" 501 pixels high, 251 wide
  const struct {
    int32_t justX, justY, direction;
    double x, y;  // the first rapid move in the plane
  } cases[] = {
      {0, 0, 0, 0, 10.02},     {2, 0, 0, -10.04, 10.02},  // one text width of "TT" to the left
      {1, 0, 0, -5.02, 10.02}, {0, 2, 0, 0, 0},           // top at the start point
      {0, 1, 0, 0, 5.02},                                 // 501 / 2 truncated is 250
      {0, 0, 1, -10.02, 0},                               // rotated: (dx, dy) becomes (-dy, dx)
      {2, 2, 1, 0, -10.04},
  };
  for (const auto& c : cases) {
    f.SetTextJustify(c.justX, c.justY);
    f.fontdef.Direction = c.direction;
    core::TCncObjectList list;
    core::TCVector end;
    f.Gravexy(1, 1, core::TCVector(0, 0, 0), "TT", 0.5, 0.5, 1.0, end, &list);
    const auto& shape = dynamic_cast<const core::TCncShape&>(*list[0]);
    // Move 0 stays at the start point and move 1 goes to the upper left corner of the first "T",
    // so move 1 shows the shift. For centred text that is 502 / 2 = 251 pixels, or 5.02 to the
    // left.
    const std::vector<Move> got = Moves(shape.mPathList);
    ASSERT_GE(got.size(), 2u);
    EXPECT_NEAR(got[1].x, c.x, 1e-9) << c.justX << c.justY << c.direction;
    EXPECT_NEAR(got[1].y, c.y, 1e-9) << c.justX << c.justY << c.direction;
  }
  // The loop's last direction and justification would otherwise still apply to the text below.
  f.fontdef.Direction = 0;
  f.SetTextJustify(0, 0);
  EXPECT_EQ(f.iTextWidth("TT"), 502);
  // rFaktor stretches the advance: the second "T" starts 2 x 251 pixels on.
  core::TCncObjectList list;
  core::TCVector end;
  f.Gravexy(1, 1, core::TCVector(0, 0, 0), "TT", 0.5, 0.5, 2.0, end, &list);
  const std::vector<Move> got = Moves(dynamic_cast<const core::TCncShape&>(*list[0]).mPathList);
  ASSERT_EQ(got.size(), 16u);
  // Each "T" makes 8 moves, so move 9 is the second one's travel to its bar: 2 x 251 x 0.02 =
  // 10.04.
  EXPECT_NEAR(got[9].x, 10.04, 1e-9);
}

TEST_F(VectorFontTest, CharactersOutsideTheFontAreSkippedWithOneWarning) {
  WriteFont("GOTH.CHR");
  TVectorFont f(Folder(), &log);
  f.SetTextJustify(0, 0);
  core::TCncObjectList list;
  core::TCVector end;
  f.Gravexy(1, 1, core::TCVector(0, 0, 0), "TxTü", 0.5, 0.5, 1.0, end, &list);
  const std::vector<Move> got = Moves(dynamic_cast<const core::TCncShape&>(*list[0]).mPathList);
  ASSERT_EQ(got.size(), 16u);
  EXPECT_NEAR(got[9].x, 0.02 * f.iTextWidth("T"), 1e-9);  // no advance for "x"
  // Two characters are skipped, but the single warning quotes the whole text.
  EXPECT_EQ(Texts(log), std::vector<std::string>{"Characters not in font skipped: TxTü"});
  EXPECT_EQ(log.WarningCount(), 1);
}

TEST_F(VectorFontTest, MissingAndDamagedFontsAreLoggedAndRefused) {
  {
    TVectorFont f(Folder(), &log);  // no GOTH.CHR
    EXPECT_EQ(Texts(log), (std::vector<std::string>{
                              "Error in font library nicht genug Speicher um Font zu laden",
                              "falsche oder fehlerhafte Fontdatei"}));
    EXPECT_EQ(log.WarningCount(), 2);
    EXPECT_FALSE(f.Entry(4).Font);
    log.clear();
    core::TCncObjectList list;
    core::TCVector end;
    // Engraving without a font still returns 0; the failure shows in prResult and the log.
    EXPECT_EQ(f.Gravexy(1, 1, core::TCVector(0, 0, 0), "T", 0.5, 0.5, 1.0, end, &list), 0);
    EXPECT_EQ(f.prResult, 11);
    EXPECT_EQ(Texts(log), std::vector<std::string>{"falscher Font"});
    EXPECT_EQ(f.TextHeight("T"), 0);
    EXPECT_EQ(f.TextWidth("T"), 0);
  }
  std::vector<uint8_t> noMark = ChrFontWriter::WithT().Bytes();
  // Replacing every 0x1A leaves the rest of the file and its length as they were, so only the mark
  // can be the reason for the refusal.
  std::replace(noMark.begin(), noMark.end(), uint8_t{0x1A}, uint8_t{' '});
  // This file consists of the mark byte alone, so it is not refused for lacking it.
  std::vector<uint8_t> huge(70000, 0x1A);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {{"no 0x1A", noMark},
               {"70000 bytes", huge},
               {"T of height 0", ChrFontWriter::WithT(0).Bytes()}};
  for (const auto& c : cases) {
    log.clear();
    WriteBytes("GOTH.CHR", c.bytes);
    TVectorFont f(Folder(), &log);
    f.SetTextStyle(4, 0, 10);
    EXPECT_EQ(f.prResult, 4) << c.name;
    EXPECT_FALSE(f.Entry(4).Font) << c.name;
    const std::vector<std::string> texts = Texts(log);
    // The constructor has already tried the file and SetTextStyle tries it again, so more messages
    // may follow. Only the first two are compared.
    ASSERT_GE(texts.size(), 2u) << c.name;
    EXPECT_EQ(texts[0], "nicht genug Speicher um Font zu laden") << c.name;
    EXPECT_EQ(texts[1], "ungültiger Font") << c.name;
  }
}

TEST_F(VectorFontTest, AFailedStyleChangeKeepsTheFontInUse) {
  WriteFont("GOTH.CHR");
  WriteFont("SANS.CHR", ChrFontWriter::WithT(20));
  TVectorFont f(Folder(), &log);
  f.SetTextStyle(5, 0, 10);  // EURO is missing
  EXPECT_EQ(f.prResult, 19);
  EXPECT_TRUE(f.Entry(4).Font);
  // The failed change must leave a font that can still be drawn with, not just a loaded table
  // entry.
  ASSERT_TRUE(f.fontdef.DrawFont);
  f.SetTextStyle(3, 0, 10);
  EXPECT_EQ(f.prResult, 0);
  EXPECT_FALSE(f.Entry(4).Font);  // not resident: freed once SANS is in use
  EXPECT_EQ(f.fontdef.DrawFont, f.Entry(3).Font);
  // Style 21 lies beyond the last entry, 20. The number is refused before it replaces the current
  // style, which stays 3.
  f.SetTextStyle(21, 0, 10);
  EXPECT_EQ(f.prResult, 9);
  EXPECT_EQ(f.fontdef.Font, 3);
  // Marked resident, font 3 stays loaded when style 4 takes over, unlike font 4 in the change
  // above.
  f.MakeFontResident(3);
  f.SetTextStyle(4, 0, 10);
  EXPECT_TRUE(f.Entry(3).Font);
  log.clear();
  f.MakeFontResident(21);
  EXPECT_EQ(f.prResult, 10);
  // Entry 7 was never loaded, so there is nothing to release; this gives 8 and the second message.
  f.ClearResidentFont(7);
  EXPECT_EQ(f.prResult, 8);
  EXPECT_EQ(Texts(log), (std::vector<std::string>{"kann Speicher für Font nicht freigeben",
                                                  "Font nicht initialisiert"}));
  // Clearing works on the font in use as well, and then nothing is left to draw with.
  f.ClearResidentFont(4);
  EXPECT_FALSE(f.fontdef.DrawFont);
}

TEST_F(VectorFontTest, UserFontsTakeEntriesFromTwelveAndOnlyBareNames) {
  WriteFont("GOTH.CHR");
  WriteFont("MINE.CHR", ChrFontWriter::WithT(10));
  WriteFont("Other.chr");
  TVectorFont f(Folder(), &log);
  // User font names match without case too, as the file was written as MINE.CHR.
  EXPECT_EQ(f.InstallUserFont("mine.CHR"), 12);
  EXPECT_EQ(f.InstallUserFont("OTHER.CHR"), 13);
  f.SetTextStyle(12, 0, 10);
  EXPECT_EQ(f.prResult, 0);
  EXPECT_EQ(f.fontdef.DrawFont, f.Entry(12).Font);

  test::TempDir outside;
  // The font outside the folder is a valid one, so its refusal below can only come from where it
  // lies or how it is named.
  ChrFontWriter::WithT().Write(outside / "X.CHR");
  std::filesystem::create_symlink(outside / "X.CHR", dir / "LINK.CHR");
  WriteFont("X.TXT");
  // Only a plain file name with the font extension, found as a real file in the folder, is
  // accepted. Path parts, a backslash, a control character, a link, a missing file and a name of
  // 65 characters are all refused in the same way.
  const std::string refused[] = {
      "",      ".",        "..",      ".CHR/",    "../x.CHR", (outside / "X.CHR").string(),
      "X.TXT", "A\\X.CHR", "X\n.CHR", "LINK.CHR", "NONE.CHR", std::string(61, 'A') + ".CHR"};
  for (const std::string& name : refused) {
    log.clear();
    EXPECT_EQ(f.InstallUserFont(name), -1) << name;
    EXPECT_EQ(f.prResult, 4) << name;
    EXPECT_EQ(Texts(log), std::vector<std::string>{"ungültiger Font"}) << name;
  }
  // Never the current directory.
  const auto cwd = std::filesystem::current_path();
  // X.CHR exists in this directory but not in the font folder, so a lookup relative to the current
  // directory would find it.
  std::filesystem::current_path(outside.path());
  EXPECT_EQ(f.InstallUserFont("X.CHR"), -1);
  // The current directory belongs to the whole process, so it is put back before the temporary
  // folder goes away. The check above is an EXPECT, which lets a failing test still get here.
  std::filesystem::current_path(cwd);
}

TEST_F(VectorFontTest, TheLastUserEntryIsReusedWhenAllAreTaken) {
  WriteFont("GOTH.CHR");
  WriteFont("U.CHR");
  TVectorFont f(Folder(), &log);
  // Installing the same file again takes a new entry each time, up to the last one, 20.
  for (int32_t want = 12; want <= 20; ++want) {
    EXPECT_EQ(f.InstallUserFont("U.CHR"), want);
  }
  f.SetTextStyle(20, 0, 10);
  EXPECT_EQ(f.InstallUserFont("U.CHR"), 20);
  // Reuse drops the font loaded in the entry, and installing does not load the new one.
  EXPECT_FALSE(f.Entry(20).Font);
  EXPECT_TRUE(f.fontdef.DrawFont);  // still drawable, never dangling
  EXPECT_TRUE(f.Entry(11).FileName.empty());
}

TEST_F(VectorFontTest, FarCoordinatesAndStretchesStayDefined) {
  WriteFont("GOTH.CHR");
  TVectorFont f(Folder(), &log);
  // The value serves as a coordinate and as the stretch factor, so both pixel conversion and
  // advance meet numbers far outside the pixel range.
  for (const double v : {1e300, -1e300, 5e7}) {
    *f.mP = core::TCVector(v, v, 0);
    core::TCncObjectList list;
    core::TCVector end;
    EXPECT_EQ(f.Gravexy(1, 1, core::TCVector(0, 0, 0), "TTT", 0.5, 0.5, v, end, &list), 0);
  }
  // There are 50 pixels to a unit, so 1e8 gives 5000000000, which needs more than 32 bits.
  EXPECT_EQ(CalcPixX(1e8), 5000000000);
  EXPECT_EQ(CalcPixY(-0.01), 0);  // halves to even
  // A half goes to the even neighbour: 0.25 is 12.5 pixels and becomes 12, 0.75 is 37.5 and
  // becomes 38.
  EXPECT_EQ(CalcPixY(0.25), 12);
  EXPECT_EQ(CalcPixY(0.75), 38);
}

}  // namespace
}  // namespace nelvo::interp
