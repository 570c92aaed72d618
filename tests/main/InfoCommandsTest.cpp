/*
 * Runs the information commands against callbacks that append tagged text to one log, so the order
 * of opener, web page, updater and installer can be compared. The warning about a connected board
 * goes to information, and refused documents go to memo. Three flags steer the outcome: whether
 * the board counts as connected, whether the desktop accepts a document, and whether the setup is
 * to be run. One test instead reads the PDF that lies beside the built program.
 */
#include "main/InfoCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nelvo::main {
namespace {

class InfoCommandsTest : public testing::Test {
protected:
  InfoCommands::Links links() {
    InfoCommands::Links l{"/opt/nelvo/",
                          platform::DocumentOpener([this](const std::string& path) {
                            log.push_back("open " + path);
                            return desktopOpens;
                          }),
                          [this] { return connected; },
                          [this](const std::string& header, const std::string& second) {
                            log.push_back("web " + header + " / " + second);
                          },
                          [this](const std::vector<std::string>& lines) {
                            information.insert(information.end(), lines.begin(), lines.end());
                          },
                          [this] { log.push_back("updater"); },
                          [this](const std::vector<std::string>& lines) {
                            // The second line tells one notice from another in the log; at()
                            // throws if a notice has fewer than two lines.
                            log.push_back("notice " + lines.at(1));
                            return executeSetup;
                          },
                          [this] { log.push_back("install"); }};
    l.memo = [this](const std::string& line) { memo.push_back(line); };
    return l;
  }

  std::vector<std::string> log;
  std::vector<std::string> information;
  std::vector<std::string> memo;
  bool connected = false;
  bool desktopOpens = true;
  bool executeSetup = false;
  InfoCommands commands{links()};
};

TEST_F(InfoCommandsTest, MissingDocumentationOffersTheDownloadAndAFailingFileSaysSo) {
  // With no file at the expected path the opener is not asked at all, and the log holds the web
  // page call alone. This relies on that PDF being absent under /opt/nelvo.
  commands.mnuViewGandMCodeClick();
  EXPECT_EQ(log, std::vector<std::string>{"web Can not find documentation of G-Codes / please "
                                          "download documentation here"});
  EXPECT_EQ(commands.GandMCodeDocument(), "/opt/nelvo/Documentation/TN007_Doku_G_Codes.pdf");
  log.clear();
  const std::string real = std::filesystem::temp_directory_path() / "nelvo-info-doc.pdf";
  { std::ofstream(real) << "%PDF\n"; }
  // From here on the file exists but the desktop refuses it. mnuManualClick then adds only a memo
  // line, while mnuShowDocumenationClick also turns to the web page.
  desktopOpens = false;
  commands.mnuManualClick(real);
  // Without a path nothing happens: no opener call, no web page and no memo line.
  commands.mnuManualClick(std::nullopt);
  EXPECT_EQ(log, std::vector<std::string>{"open " + real});
  log.clear();
  commands.mnuShowDocumenationClick(real);
  commands.mnuShowDocumenationClick(std::nullopt);
  EXPECT_EQ(log, (std::vector<std::string>{"open " + real, "web Can not opden documentaion / "}));
  // Every refusal names its document in the memo, the folder command's too.
  const std::string notOpened = "The desktop could not open the document ";
  EXPECT_EQ(memo, (std::vector<std::string>{notOpened + commands.GandMCodeDocument(),
                                            notOpened + real, notOpened + real}));
  std::filesystem::remove(real);
}

// The build renders the documentation beside NelvoDesk, and the command
// opens that very file: a plain document the desktop may open, a PDF of
// several pages.
TEST_F(InfoCommandsTest, TheBuiltGCodeDocumentationIsWhatTheCommandOpens) {
  // commands was already built with the other folder, so the changed links need an instance of
  // their own.
  InfoCommands::Links l = links();
  l.programFolder = NELVO_DESK_FOLDER;
  InfoCommands beside{std::move(l)};
  const std::string pdf = std::string(NELVO_DESK_FOLDER) + "Documentation/TN007_Doku_G_Codes.pdf";
  EXPECT_EQ(beside.GandMCodeDocument(), pdf);
  beside.mnuViewGandMCodeClick();
  EXPECT_EQ(log, std::vector<std::string>{"open " + pdf});

  std::ifstream in(pdf, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(bytes.starts_with("%PDF-"));
  // The end marker has to lie within the last 16 bytes, which leaves room for line ends after it.
  // A shorter file is searched from 0, because the unsigned subtraction would wrap around.
  EXPECT_NE(bytes.find("%%EOF", bytes.size() > 16 ? bytes.size() - 16 : 0), std::string::npos);
  size_t pages = 0;
  for (size_t at = bytes.find("/Type /Page"); at != std::string::npos;
       at = bytes.find("/Type /Page", at + 1)) {
    // The search text is also the beginning of "/Type /Pages", the page tree's own entry.
    // Comparing all 12 characters counts that one as 0, so one tree entry and eight pages give 8.
    pages += bytes.compare(at, 12, "/Type /Pages") != 0 ? 1 : 0;
  }
  EXPECT_GE(pages, 8u);
}

TEST_F(InfoCommandsTest, UpdatesWaitUntilTheBoardIsDisconnected) {
  connected = true;
  commands.mnuCheckForProgramUpdatesClick();
  commands.mnuCheckForProgramUpdatesClick();
  const std::vector<std::string> once{"", "Please stop current running program",
                                      "and disconnect from", "NELVO CNC controller",
                                      "before running program update check"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(information, twice);
  // While connected this stays silent too: the empty log shows neither a notice nor an install.
  commands.InformAboutUpdate();
  EXPECT_TRUE(log.empty());

  connected = false;
  commands.mnuCheckForProgramUpdatesClick();
  commands.InformAboutUpdate();
  // The notice above came with executeSetup false and was not followed by an install; the next one
  // is.
  executeSetup = true;
  commands.InformAboutUpdate();
  EXPECT_EQ(log, (std::vector<std::string>{
                     "updater", "notice A new program update has been downloaded",
                     "notice A new program update has been downloaded", "install"}));
}

}  // namespace
}  // namespace nelvo::main
