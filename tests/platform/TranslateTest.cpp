/*
 * Looks texts up through gettext with catalogues that the tests write themselves. WriteCatalogue
 * builds the binary file below a temporary folder, InitTranslation points the program at that
 * folder, and tr and trFormat then return the translation or, without one, the source text.
 * Language and locale are state of the whole process, so the fixture resets them after each test.
 */
#include "platform/Translate.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/TempDir.h"

namespace nelvo::platform {
namespace {

// Writes a compiled gettext catalogue: a header, the sorted source texts and
// their translations, no hash table.
void WriteCatalogue(const std::filesystem::path& file, std::map<std::string, std::string> entries) {
  // The entry with the empty source text carries the catalogue's charset, and the map sorts it
  // first.
  entries[""] = "Content-Type: text/plain; charset=UTF-8\n";
  const auto count = static_cast<std::uint32_t>(entries.size());
  const std::uint32_t sourceTable = 28;
  // Each table entry takes 8 bytes, a length and an offset, after seven header words of 4 bytes.
  // One text plus the empty entry gives count 2, so the tables start at 28 and 44 and the texts at
  // 60.
  const std::uint32_t targetTable = sourceTable + 8 * count;
  std::uint32_t textPos = targetTable + 8 * count;
  std::string tables;
  std::string texts;
  auto put = [](std::string& out, std::uint32_t v) {
    // Writes the lowest byte first, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i)
      out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  std::string sources;
  std::string targets;
  // The map iterates in byte order of the source texts, which gettext needs for its binary search.
  for (const auto& [source, target] : entries) {
    // The length leaves out the closing zero byte, though that byte is written with the text.
    put(sources, static_cast<std::uint32_t>(source.size()));
    put(sources, textPos + static_cast<std::uint32_t>(texts.size()));
    texts += source + '\0';
  }
  for (const auto& [source, target] : entries) {
    put(targets, static_cast<std::uint32_t>(target.size()));
    put(targets, textPos + static_cast<std::uint32_t>(texts.size()));
    texts += target + '\0';
  }
  std::string header;
  for (std::uint32_t v : {0x950412deu, 0u, count, sourceTable, targetTable, 0u, textPos}) {
    put(header, v);
  }
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << header << sources << targets << texts;
}

TEST(TranslateTest, WithoutCatalogueTextsComeBackUnchanged) {
  EXPECT_EQ(tr("Feed value may not be zero"), "Feed value may not be zero");
  EXPECT_EQ(tr("Größe ändern"), "Größe ändern");
  EXPECT_EQ(tr(""), "");
  EXPECT_EQ(trFormat("%s malformed commands found", {"3"}), "3 malformed commands found");
}

class TranslateCatalogueTest : public testing::Test {
protected:
  void TearDown() override {
    // Back to no catalogue, so the other tests of this program see plain texts.
    InitTranslation((empty_.path() / "none").string());
    unsetenv("LANGUAGE");
    std::setlocale(LC_MESSAGES, "C");
  }
  test::TempDir dir_;
  test::TempDir empty_;
};

TEST_F(TranslateCatalogueTest, InstalledCatalogueTranslates) {
  WriteCatalogue(dir_ / "de/LC_MESSAGES/nelvo.mo", {{"Cancel", "Abbrechen"},
                                                    {"Size", "Größe"},
                                                    {"%d files", "%d Dateien"},
                                                    {"%s of %s", "%1:s: %0:s"}});
  ASSERT_TRUE(InitTranslation(dir_.str(), "de"));
  EXPECT_EQ(tr("Cancel"), "Abbrechen");
  EXPECT_EQ(tr("Size"), "Größe");
  EXPECT_EQ(tr("Not in the catalogue"), "Not in the catalogue");
  // gettext itself answers an empty text with the catalogue header, so tr has to keep that from
  // showing.
  EXPECT_EQ(tr(""), "");
  EXPECT_EQ(trFormat("%d files", {3}), "3 Dateien");
  // The translation picks its arguments by a position counted from 0, which lets it swap Tool and
  // Turret.
  EXPECT_EQ(trFormat("%s of %s", {"Tool", "Turret"}), "Turret: Tool");
  // Numbers keep "C" rules whatever the message language.
  EXPECT_EQ(Format("%.1f", {2.5}), "2.5");
}

TEST_F(TranslateCatalogueTest, LanguageWithoutCatalogueKeepsSourceTexts) {
  WriteCatalogue(dir_ / "de/LC_MESSAGES/nelvo.mo", {{"Cancel", "Abbrechen"}});
  // A language without a catalogue is no error: InitTranslation still succeeds.
  ASSERT_TRUE(InitTranslation(dir_.str(), "fr"));
  EXPECT_EQ(tr("Cancel"), "Cancel");
}

}  // namespace
}  // namespace nelvo::platform
