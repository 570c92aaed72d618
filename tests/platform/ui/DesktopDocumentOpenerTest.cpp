/*
 * Checks which paths a DocumentOpener passes on to the desktop. The fixture replaces the desktop
 * with a function that records the URLs in handed, so nothing is really opened, and keeps its
 * files in a folder of its own that it removes afterwards.
 */
#include "platform/ui/DesktopDocumentOpener.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <filesystem>
#include <fstream>
#include <vector>

namespace nelvo::platform {
namespace {

namespace fs = std::filesystem;

class DesktopDocumentOpenerTest : public testing::Test {
protected:
  DesktopDocumentOpenerTest() {
    // The process id keeps test programs that run at the same time apart.
    folder = fs::temp_directory_path() / ("nelvo-docs-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  ~DesktopDocumentOpenerTest() override { fs::remove_all(folder); }

  std::string file(const char* name, const char* text, bool executable = false) {
    const fs::path path = folder / name;
    std::ofstream(path) << text;
    if (executable) {
      fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add);
    }
    return path.string();
  }

  fs::path folder;
  std::vector<QUrl> handed;
  // The function captures this and writes to handed, so the opener must not outlive the fixture.
  DocumentOpener opener = DesktopDocumentOpener([this](const QUrl& url) {
    handed.push_back(url);
    return true;
  });
};

TEST_F(DesktopDocumentOpenerTest, ADocumentGoesToTheDesktopAsAFileUrl) {
  const std::string manual = file("manual.pdf", "%PDF-1.4\n");
  EXPECT_TRUE(opener.Open(manual));
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_TRUE(handed[0].isLocalFile());
  EXPECT_EQ(handed[0].scheme().toStdString(), "file");
  EXPECT_EQ(handed[0].toLocalFile().toStdString(), manual);
  EXPECT_EQ(handed[0].fileName().toStdString(), "manual.pdf");
}

TEST_F(DesktopDocumentOpenerTest, ProgramsLaunchersFoldersAndMissingFilesAreRefused) {
  const fs::path marker = folder / "marker";
  // A harmless looking suffix does not help a file with the execute bit set.
  const std::string script =
      file("notes.pdf", ("#!/bin/sh\ntouch '" + marker.string() + "'\n").c_str(), true);
  // This launcher has no execute bit and a suffix in mixed case, and must be refused all the same.
  const std::string launcher = file("readme.Desktop", "[Desktop Entry]\nExec=true\n");
  for (const std::string& path :
       {script, launcher, folder.string(), (folder / "missing.pdf").string()}) {
    EXPECT_FALSE(opener.Open(path)) << path;
  }
  EXPECT_TRUE(handed.empty());
  // The script would create the marker if it were ever run.
  EXPECT_FALSE(fs::exists(marker));
  // A desktop that fails counts as a failure too.
  const DocumentOpener failing = DesktopDocumentOpener([](const QUrl&) { return false; });
  // The file is an ordinary document, so the refusal can only come from the desktop function.
  EXPECT_FALSE(failing.Open(file("manual.pdf", "%PDF\n")));
}

}  // namespace
}  // namespace nelvo::platform
