/*
 * Reads, changes and writes settings files and checks both the values and the exact text or bytes
 * on disk. The first tests work in memory through SetText and GetText; the later ones use
 * temporary folders and reopen the file with a new object to see what was really stored. They also
 * cover a writer killed in the middle of its work, text encodings, and files that hold no
 * settings, which are moved aside and reported. Tests that expect reports install a recording
 * handler before opening the file, because opening is what triggers the report.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/FloatText.h"
#include "platform/ReplaceFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SettingsBytes.h"
#include "tests/support/TempDir.h"

namespace nelvo::platform {
namespace {

TEST(IniFileTest, NamesCompareWithoutCaseAndKeepTheirSpelling) {
  IniFile ini;
  ini.WriteFloat("Sect", "Key", 1.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("SECT", "kEy", 0), 1.5);
  EXPECT_EQ(ini.ReadString("sect", "KEY", ""), "1.5");
  // A write under another spelling replaces the value but keeps the names as first written, so the
  // text still shows Sect and Key. The written text ends each section with an empty line.
  ini.WriteString("SECT", "KEY", "2");
  EXPECT_EQ(ini.GetText(), "[Sect]\nKey=2\n\n");
  EXPECT_TRUE(ini.SectionExists("sEcT"));
  EXPECT_TRUE(ini.ValueExists("sect", "key"));
  EXPECT_FALSE(ini.ValueExists("sect", "other"));
}

TEST(IniFileTest, ValuesThatDoNotParseGiveTheDefault) {
  IniFile ini;
  // "12x" is refused as a whole instead of being read as 12, $ marks hex so $1F is 31, and spaces
  // around a value are ignored. A comma is accepted as decimal separator in reals. Empty values
  // count as unreadable and give the default, for the boolean too.
  ini.SetText("[A]\nI=12x\nF=abc\nB=\nH=$1F\nE=\nG= 2.25 \nC=3,5\n");
  EXPECT_EQ(ini.ReadInteger("A", "I", 7), 7);
  EXPECT_EQ(ini.ReadInteger("A", "H", 7), 31);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("A", "F", 9.5), 9.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("A", "E", 9.5), 9.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("A", "G", 0), 2.25);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("A", "C", 0), 3.5);
  EXPECT_TRUE(ini.ReadBool("A", "B", true));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Missing", "G", -1), -1);
}

TEST(IniFileTest, RealsIgnoreTheLocaleAndTheProcessSeparator) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because the next call to setlocale may overwrite the text that the pointer
  // refers to.
  std::string saved = old ? old : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be missing; the write must not care
  SetDecimalSeparator(',');
  IniFile ini;
  ini.WriteFloat("S", "K", 1.5);
  ini.WriteFloat("S", "Small", 1e-5);
  // Separator and locale are both put back before the first check, so that the other tests run
  // under the usual settings.
  SetDecimalSeparator('.');
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(ini.ReadString("S", "K", ""), "1.5");
  EXPECT_EQ(ini.ReadString("S", "Small", ""), "1E-5");
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Small", 0), 1e-5);
}

TEST(IniFileTest, SectionsAndKeysListEraseAndKeepComments) {
  IniFile ini;
  // The comment before the first section belongs to no section and is gone from the text written
  // below, while the one inside [One] stays in place. Spaces around the equals sign are dropped,
  // and CRLF input is written back with plain line feeds. Key lists leave comments out.
  ini.SetText("; head\n[One]\r\n; note\r\nA=1\r\nb = two words \r\n[Two]\nX=\n");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(ini.ReadSection("one"), (std::vector<std::string>{"A", "b"}));
  EXPECT_EQ(ini.ReadSectionValues("ONE"), (std::vector<std::string>{"A=1", "b=two words"}));
  ini.DeleteKey("one", "a");
  ini.EraseSection("two");
  EXPECT_EQ(ini.GetText(), "[One]\n; note\nb=two words\n\n");
}

// A file edited on more than one system may end a line in several CRs; they
// belong to the line's end, so a value reads the same before and after the
// program writes the file again.
TEST(IniFileTest, CarriageReturnsEndALineLikeSpaces) {
  struct Case {
    const char* text;
    const char* value;
  };
  // The last row is the counterpart: a carriage return inside the value, followed by another
  // character, is not part of the line's end and must be kept.
  const Case cases[] = {
      {"[a]\nk=v\r\r\n", "v"}, {"[a]\r\r\nk=v\r\n", "v"},          {"[a]\nk=v \r\t\r\n", "v"},
      {"[a]\nk=v\r", "v"},     {"[a]\nk=COM5\r\r\nx=1\n", "COM5"}, {"[a]\nk=v\rw\r\n", "v\rw"},
  };
  for (const Case& c : cases) {
    IniFile ini;
    ini.SetText(c.text);
    EXPECT_EQ(ini.ReadString("a", "k", "-"), c.value) << testing::PrintToString(c.text);
    // Writing the text and reading it back must not change the value a second time.
    ini.SetText(ini.GetText());
    EXPECT_EQ(ini.ReadString("a", "k", "-"), c.value) << testing::PrintToString(c.text);
  }
}

TEST(IniFileTest, WrittenCommentKeysAreCommentLinesWrittenOnce) {
  IniFile ini;
  for (int pass = 0; pass < 2; ++pass) {
    // A key that starts with a semicolon becomes a comment line. After the reload it is no longer
    // a key, so the second pass has to recognise the existing line, or the comment would be added
    // again on each save.
    ini.WriteString("S", "; first note", "");
    ini.WriteString("S", "A", "1");
    ini.SetText(ini.GetText());  // a reload must not turn the comment into a second one
  }
  EXPECT_EQ(ini.GetText(), "[S]\n; first note=\nA=1\n\n");
  EXPECT_EQ(ini.ReadSection("S"), (std::vector<std::string>{"A"}));
  EXPECT_FALSE(ini.ValueExists("S", "; first note"));
}

TEST(IniFileTest, UpdateFileWritesThroughARenameAndReloads) {
  test::TempDir dir;
  const std::string name = (dir / "Settings.INI").string();
  {
    // The inner scope closes the stream, so the content is on disk before the settings object
    // opens the file.
    std::ofstream old(name);
    old << "[Keep]\nOld=1\n";
  }
  IniFile ini(name);
  EXPECT_EQ(ini.ReadInteger("keep", "old", 0), 1);
  ini.WriteInteger("New", "Value", -3);
  ini.UpdateFile();
  // A second object reads the file afresh, so the checks see what was stored and not what the
  // first one holds in memory. The old section must survive next to the new one.
  IniFile again(name);
  EXPECT_EQ(again.ReadInteger("new", "value", 0), -3);
  EXPECT_EQ(again.ReadInteger("Keep", "Old", 0), 1);
  // Nothing but the file itself is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(IniFileTest, AWriterKilledMidWayLeavesTheOldFileWhole) {
  test::TempDir dir;
  const std::string name = (dir / "Settings.INI").string();
  IniFile ini(name);
  ini.WriteString("A", "K", "old");
  // A complete old file has to exist before the fork, as it is one of the two allowed outcomes.
  ini.UpdateFile();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child stays in the endless loop until it is killed, so it does not go on into the checks
  // or the cleanup of the folder, which belong to the parent.
  if (child == 0) {
    std::string text = "[A]\nK=new\n[Big]\n";
    for (int i = 0; i < 200000; ++i)
      text += "K" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    IniFile big(name);
    // Replaces the whole content, so the key K appears with its new value together with the large
    // section, and the two outcomes can be told apart.
    big.SetText(text);
    for (;;)
      big.UpdateFile();  // killed somewhere in the middle of a write
  }
  // Gives the child time to start writing. The moment of the kill is not controlled, which is why
  // both outcomes are accepted below.
  usleep(100000);
  kill(child, SIGKILL);
  // Waits until the child is really gone; otherwise it might still change the folder while the
  // parent reads it.
  waitpid(child, nullptr, 0);
  IniFile after(name);
  // Either the old file or the whole new one, never a part.
  if (after.SectionExists("Big")) {
    EXPECT_EQ(after.ReadString("A", "K", ""), "new");
    // K199999 is the last of the 200000 keys, so a file cut off at any earlier point would give
    // the default -1.
    EXPECT_EQ(after.ReadInteger("Big", "K199999", -1), 199999);
  } else {
    EXPECT_EQ(after.ReadString("A", "K", ""), "old");
  }
  // Whatever temporary the kill left is the next start's to remove.
  RemoveLeftoverTemporaryFiles(dir.path().string(), std::chrono::seconds(0));
  // The age of zero seconds given to the cleanup lets it remove even a temporary file made a
  // moment ago. Only the settings file may remain.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(IniFileTest, UpdateFileToAnUnwritableFolderRaises) {
  IniFile ini("/nonexistent-folder/x.ini");
  ini.WriteString("A", "B", "C");
  // Only the base class is named, so the exact type of error is left open here.
  EXPECT_THROW(ini.UpdateFile(), std::exception);
}

TEST(IniFileTest, OpenIniFileRefusesWhatCannotBeRead) {
  test::TempDir dir;
  const std::string missing = (dir / "Missing.ini").string();
  EXPECT_FALSE(OpenIniFile(missing).SectionExists("A"));  // missing reads as empty
  // A folder under the file's name exists but cannot be read as a file, so it must raise instead
  // of passing for empty settings as a missing file does.
  std::filesystem::create_directory(dir / "Folder.ini");
  EXPECT_THROW(OpenIniFile((dir / "Folder.ini").string()), EIniFileError);
}

// Windows editors save settings with a byte-order mark, in UTF-8 or
// UTF-16; every form reads as the same text, the first section included.
TEST(IniFileTest, FilesInTheTextFormsOfWindowsEditorsRead) {
  // The name holds a character of two bytes in UTF-8 and one of four bytes, which needs a
  // surrogate pair in UTF-16, so conversion is tested beyond single units.
  const std::string text =
      "[Communication]\r\nCommunicationPort=Simulator\r\n[Tools]\r\nT01_Name=Fr\xC3\xA4ser "
      "\xF0\x9F\x94\xA7\r\n";
  const struct {
    const char* form;
    std::string bytes;
  } forms[] = {{"plain", text},
               {"UTF-8 with mark", test::WithUtf8Mark(text)},
               {"UTF-16 little endian", test::AsUtf16(text)},
               {"UTF-16 big endian", test::AsUtf16(text, true)}};
  std::vector<std::string> reports;
  const ScopedErrorReportHandler record([&](const std::string& t) { reports.push_back(t); });
  for (const auto& f : forms) {
    test::TempDir dir;
    const std::string name = (dir / "NelvoDesk.INI").string();
    // Binary mode keeps the bytes as they are, and the temporary stream is closed at the end of
    // the statement, before the file is opened again.
    std::ofstream(name, std::ios::binary) << f.bytes;
    const IniFile ini(name);
    EXPECT_EQ(ini.ReadString("Communication", "CommunicationPort", ""), "Simulator") << f.form;
    EXPECT_EQ(ini.ReadString("Tools", "T01_Name", ""), "Fr\xC3\xA4ser \xF0\x9F\x94\xA7") << f.form;
    // A byte-order mark left in the text would stand in front of the first bracket, and this
    // section would be the one to get lost.
    EXPECT_EQ(ini.ReadSections().front(), "Communication") << f.form;
  }
  EXPECT_TRUE(reports.empty());
}

// A file that holds no settings text is neither read as empty nor written
// over: it is moved beside itself, byte for byte, and the operator is told
// once, by its name; the next write makes a fresh file.
TEST(IniFileTest, AFileThatHoldsNoSettingsIsKeptAsideAndReportedOnce) {
  // Nine bytes is an odd length, so the cut leaves half of a two-byte unit. The surrogate is given
  // with an explicit length of 2, since its first byte is zero and would otherwise end the string.
  // The last row has proper key lines, but without a section they belong nowhere.
  const struct {
    const char* form;
    std::string bytes;
  } forms[] = {
      {"random bytes", test::RandomBytes(600)},
      {"UTF-16 without its mark", test::AsUtf16("[A]\nK=1\n", false, false)},
      {"UTF-16 cut in a character", test::AsUtf16("[A]\nK=1\n").substr(0, 9)},
      {"UTF-16 with a lone surrogate", test::AsUtf16("[A]\n") + std::string("\x00\xD8", 2)},
      {"text without a section", "CommunicationPort=Simulator\nTMRAuto=20\n"},
  };
  for (const auto& f : forms) {
    test::TempDir dir;
    const std::string name = (dir / "Tools.ini").string();
    std::ofstream(name, std::ios::binary) << f.bytes;
    std::vector<std::string> reports;
    // Made anew for each form, so every form has to produce exactly one report of its own.
    const ScopedErrorReportHandler record([&](const std::string& t) { reports.push_back(t); });
    IniFile ini(name);
    // The object is usable although the file was refused: it starts empty and can be written to.
    EXPECT_TRUE(ini.ReadSections().empty()) << f.form;
    ASSERT_EQ(reports.size(), 1u) << f.form;
    EXPECT_NE(reports[0].find(name), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(name + ".unreadable"), std::string::npos) << reports[0];
    EXPECT_EQ(test::FileBytes(name + ".unreadable"), f.bytes) << f.form;
    ini.WriteString("A", "K", "2");
    ini.UpdateFile();
    // Reopening the fresh file must read it normally, without a further report and without
    // touching the copy that was set aside.
    EXPECT_EQ(IniFile(name).ReadString("A", "K", ""), "2") << f.form;
    EXPECT_EQ(reports.size(), 1u) << f.form;
    EXPECT_EQ(test::FileBytes(name + ".unreadable"), f.bytes) << f.form;
  }
}

// A copy kept from an earlier start is kept too.
TEST(IniFileTest, ASecondUnreadableFileIsKeptBesideTheFirst) {
  test::TempDir dir;
  const std::string name = (dir / "LAHProcessor.ini").string();
  std::vector<std::string> reports;
  const ScopedErrorReportHandler record([&](const std::string& t) { reports.push_back(t); });
  for (const char* bytes : {"first\x01", "second\x01"}) {
    std::ofstream(name, std::ios::binary) << bytes;
    // Opening alone moves the file away, so the object needs no further use, and the next pass
    // writes a new file under the same name. The second copy finds the first name taken and gets a
    // 2 at its end; each file is reported once, which makes two reports.
    const IniFile ini(name);
  }
  EXPECT_EQ(test::FileBytes(name + ".unreadable"), "first\x01");
  EXPECT_EQ(test::FileBytes(name + ".unreadable2"), "second\x01");
  EXPECT_EQ(reports.size(), 2u);
}

}  // namespace
}  // namespace nelvo::platform
