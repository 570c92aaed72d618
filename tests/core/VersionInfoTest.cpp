/*
 * Version data comes from a block carried inside the executable, and it is checked both through
 * the shared object of GetVersion and through objects opened on files. One helper holds the
 * expected build values, so the running program, its file and a copy of that file are measured
 * alike. The other tests cover files that yield no valid block and the conversion between dotted
 * text and a 64-bit number made of four 16-bit parts.
 */
#include "core/VersionInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/BuildVersion.h"
#include "platform/Exceptions.h"
#include "platform/NativePath.h"
#include "tests/support/TempDir.h"

namespace nelvo::core {
namespace {

namespace build = platform::build;

// ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper, not the
// calling test. It comes first because DoGetString throws on an invalid object.
void expectOurBlock(const TVersionInfo& info) {
  ASSERT_TRUE(info.Valid());
  EXPECT_EQ(info.DoGetString("ProductName"), "NelvoDesk");
  EXPECT_EQ(info.DoGetString("FileVersion"), build::kFileVersion);
  EXPECT_EQ(info.DoGetString("LegalCopyright"), build::kLegalCopyright);
  EXPECT_EQ(info.DoGetString("Comments"), build::kComments);
  EXPECT_EQ(info.GetFileVersion(), TVersionInfo::StringToVersion(build::kFileVersion));
  EXPECT_EQ(info.GetProductVersion(), TVersionInfo::StringToVersion(build::kProductVersion));
  EXPECT_EQ(info.GetFileType(), 1u);
}

TEST(VersionInfoTest, TheProgramsVersionIsOneObjectWithTheBuildBlock) {
  const TVersionInfo& version = GetVersion();
  EXPECT_EQ(&version, &GetVersion());
  expectOurBlock(version);
  EXPECT_EQ(version.TranslationCount(), 1);
  TTranslationRec translation = version.GetTranslationRec(0);
  EXPECT_EQ(translation.LanguageID, 0x0409);
  EXPECT_EQ(translation.CharsetID, 0x04E4);
  // The number has the charset in its high half and the language in its low half, while the text
  // form used below puts the language first: 040904e4.
  EXPECT_EQ(translation.TranslationID(), 0x04E40409u);
  // Names match without regard to case. An unknown translation or name gives an empty string, not
  // an exception.
  EXPECT_EQ(version.GetString("productname", 0x0409, 0x04E4), "NelvoDesk");
  EXPECT_EQ(version.GetString("ProductName", "040904e4"), "NelvoDesk");
  EXPECT_EQ(version.GetString("ProductName", "04070000"), "");
  EXPECT_EQ(version.DoGetString("InternalName"), "");
  EXPECT_EQ(TVersionInfo::VersionToString(version.GetFileVersion()),
            std::string(build::kFileVersion));
}

TEST(VersionInfoTest, TheFileVersionHasFourNumbers) {
  const std::string text = GetVersion().DoGetString("FileVersion");
  EXPECT_EQ(std::count(text.begin(), text.end(), '.'), 3) << text;
  const uint64_t number = GetVersion().GetFileVersion();
  EXPECT_NE(number, 0u);
  EXPECT_EQ(TVersionInfo::VersionToString(number), text);
  EXPECT_EQ(number >> 48, build::kVersionMajor);
  EXPECT_EQ(number & 0xFFFF, build::kVersionBuild);
}

TEST(VersionInfoTest, OurExecutablesCarryTheBlockWhereverTheyLie) {
  expectOurBlock(TVersionInfo(platform::ExecutablePath()));
  test::TempDir dir;
  // The copy has another name and folder, so the block has to be found by the file's content.
  std::filesystem::copy_file(platform::ExecutablePath(), dir / "copy");
  expectOurBlock(TVersionInfo((dir / "copy").string()));
}

TEST(VersionInfoTest, AFileWithoutABlockGivesAnInvalidObject) {
  test::TempDir dir;
  std::ofstream(dir / "text.txt") << "G0 X0\n";
  // The marker alone, as a damaged copy would hold it.
  std::ofstream(dir / "cut.bin", std::ios::binary)
      << "\x7FNELVO-VERSION-BLOCK\x01\nTranslation=040904E4\n"
      << '\0';
  std::ofstream(dir / "empty.bin");
  // The file "missing" is never created: an absent file must act like one without a block.
  for (const char* name : {"text.txt", "cut.bin", "empty.bin", "missing"}) {
    TVersionInfo info((dir / name).string());
    EXPECT_FALSE(info.Valid()) << name;
    EXPECT_EQ(info.GetFileVersion(), 0u);
    EXPECT_EQ(info.GetFileFlags(), 0u);
    EXPECT_EQ(info.GetString("ProductName", "040904E4"), "");
    // Caught by hand because the text is checked too. Unlike GetString above, DoGetString raises a
    // list error on an invalid object.
    try {
      info.DoGetString("ProductName");
      ADD_FAILURE() << name;
    } catch (const platform::EListError& error) {
      EXPECT_STREQ(error.what(), "Listenindex überschreitet das Maximum (0)");
    }
  }
  // With one translation, 0 is the only valid index; both of its neighbours must raise.
  EXPECT_THROW(GetVersion().GetTranslationRec(1), platform::EListError);
  EXPECT_THROW(GetVersion().GetTranslationRec(-1), platform::EListError);
}

TEST(VersionInfoTest, VersionsConvertBothWays) {
  const struct {
    const char* text;
    uint64_t version;
    const char* back;
  } cases[] = {
      {"1.2.3.4", 0x0001000200030004, "1.2.3.4"},
      {"2.5", 0x0002000500000000, "2.5.0.0"},
      {"7", 0x0007000000000000, "7.0.0.0"},
      {"65535.0.0.65535", 0xFFFF00000000FFFF, "65535.0.0.65535"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TVersionInfo::StringToVersion(c.text), c.version) << c.text;
    EXPECT_EQ(TVersionInfo::VersionToString(c.version), c.back) << c.text;
  }
}

TEST(VersionInfoTest, BadVersionTextsRaise) {
  // These parts are numbers, but lie outside 0 to 65535. An empty part, a part that is no number
  // or a fifth part is a conversion error instead.
  for (const char* text : {"1.70000", "1.65536", "1.-1"}) {
    EXPECT_THROW(TVersionInfo::StringToVersion(text), platform::ERangeError) << text;
  }
  for (const char* text : {"1.x", "", "1..2", "1.2.", "1.2.3.4.5"}) {
    EXPECT_THROW(TVersionInfo::StringToVersion(text), platform::EConvertError) << text;
  }
}

}  // namespace
}  // namespace nelvo::core
