// The settings files as users have them, through the real main window: a
// data folder prepared here, the window started, File > Exit, the files
// read back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "core/CTool.h"
#include "core/CToolList.h"
#include "core/ToolChangeTemplates.h"
#include "interpreter/CncProcessor.h"
#include "main/CoreObjects.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/MainMenus.h"
#include "main/ui/MemoWidget.h"
#include "main/ui/ProgramBlock.h"
#include "platform/IniFile.h"
#include "platform/ReplaceFile.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/main/ui/ModalCloser.h"
#include "tests/main/ui/QtAppTest.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SettingsBytes.h"

namespace nelvo::main {
namespace {

namespace fs = std::filesystem;

class SettingsFilesTest : public test::QtAppTest {
protected:
  void SetUp() override { removeOurs(); }
  void TearDown() override { removeOurs(); }

  // The settings files and whatever the tests leave beside them.
  static void removeOurs() {
    for (const std::string& folder : {core::AppDataDir(), core::TurretDir()}) {
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".INI") != std::string::npos || name.find(".ini") != std::string::npos) {
          fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
          fs::remove_all(entry.path(), error);
        }
      }
    }
  }

  static void write(const std::string& file, const std::string& bytes) {
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  // Starts the program, lets running look at its window, then File > Exit.
  // Returns the memo's lines as the run left them.
  std::vector<std::string> runAndExit(const std::function<void(TTfrmCnc&)>& running = {}) {
    std::vector<std::string> lines;
    bool stuck = false;
    {
      ProgramBlock block(*app, loop, context);
      block.Start();
      TTfrmCnc& window = block.Window();
      if (running) {
        running(window);
      }
      QTimer::singleShot(0, &window, [&window, &lines] {
        for (const QString& line : window.Memo().Lines()) {
          lines.push_back(line.toStdString());
        }
        window.Menus().Action("mnuExit")->trigger();
      });
      QTimer watchdog;
      watchdog.setSingleShot(true);
      QObject::connect(&watchdog, &QTimer::timeout, [&stuck] {
        stuck = true;
        QApplication::exit(1);
      });
      watchdog.start(20000);
      EXPECT_EQ(block.Exec(), 0);
    }
    EXPECT_FALSE(stuck) << "the program still ran after Exit";
    return lines;
  }

  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      result.push_back(line);
    }
    return result;
  }

  static size_t countNaming(const std::vector<std::string>& lines, const std::string& part) {
    size_t n = 0;
    for (const std::string& line : lines) {
      n += line.find(part) != std::string::npos ? 1 : 0;
    }
    return n;
  }

  const std::string settings = core::AppDataDir() + "NelvoDesk.INI";
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver{loop};
  MainContext context{platform::CurrentClock(), {}, [] { QApplication::processEvents(); }, {}};
};

// Saved by a Windows editor with a byte-order mark, in UTF-8 or UTF-16, the
// file is read whole, its first section too, and the exit keeps the
// controller choice, the gear and the work zero.
TEST_F(SettingsFilesTest, ASettingsFileWithAByteOrderMarkIsReadAndKept) {
  const std::string text =
      "[Communication]\r\nCommunicationPort=Simulator\r\n[MachineSettings]\r\n"
      "Denominator0=1000\r\n[WORKPIECES]\r\nW1.x=12.345\r\n";
  const struct {
    const char* form;
    std::string bytes;
  } forms[] = {{"UTF-8", test::WithUtf8Mark(text)},
               {"UTF-16", test::AsUtf16(text)},
               {"UTF-16 big endian", test::AsUtf16(text, true)}};
  for (const auto& f : forms) {
    write(settings, f.bytes);
    bool simulator = false;
    const std::vector<std::string> memo = runAndExit([&simulator](TTfrmCnc& window) {
      simulator = window.Menus().Action("mnuUseSimulator")->isChecked();
    });
    EXPECT_TRUE(simulator) << f.form;
    EXPECT_EQ(countNaming(memo, "NelvoDesk.INI"), 0u) << f.form;
    const platform::IniFile written(settings);
    EXPECT_EQ(written.ReadString("Communication", "CommunicationPort", ""), "Simulator") << f.form;
    EXPECT_EQ(written.ReadString("MachineSettings", "Denominator0", ""), "1000") << f.form;
    EXPECT_DOUBLE_EQ(written.ReadFloat("WORKPIECES", "W1.x", 0), 12.345) << f.form;
    EXPECT_FALSE(fs::exists(settings + ".unreadable")) << f.form;
  }
}

// Bytes that are no settings text are kept as they were, beside the file,
// and the operator reads once, in the memo, which file it was and where it
// went; the exit then writes a fresh file instead of over the old one.
TEST_F(SettingsFilesTest, AnUnreadableSettingsFileIsKeptAndNamedOnce) {
  const std::string garbage = test::RandomBytes(4096);
  write(settings, garbage);
  const std::vector<std::string> memo = runAndExit();
  EXPECT_EQ(countNaming(memo, settings), 1u) << testing::PrintToString(memo);
  EXPECT_EQ(countNaming(memo, settings + ".unreadable"), 1u);
  EXPECT_EQ(test::FileBytes(settings + ".unreadable"), garbage);
  EXPECT_EQ(platform::IniFile(settings).ReadString("Communication", "CommunicationPort", ""),
            "RS232");
}

// Values of the tool table that are no number are each said once in the
// memo, by file, key, the text found and the value used instead; good
// values and missing keys say nothing.
TEST_F(SettingsFilesTest, NonNumbersInTheToolTableAreEachReportedOnce) {
  const std::string tools = core::TurretDir() + "Tools.ini";
  write(tools,
        "[Tools]\nT01_Diameter=abc\nT01_Feed=fast\nT02_Diameter=3.5\nT03_Speed=\n"
        "T04_Diameter=1e999\nT05_Height=nan\nT05_Flags=7\n");
  double diameter1 = 0;
  const std::vector<std::string> memo = runAndExit([&diameter1](TTfrmCnc& window) {
    diameter1 = window.Core().Proc->ToolList().Get(1)->Diameter();
  });
  EXPECT_DOUBLE_EQ(diameter1, 2.0);
  const std::string expected[] = {
      "Invalid value in " + tools + ": [Tools] T01_Diameter=abc, 2 used instead",
      "Invalid value in " + tools + ": [Tools] T01_Feed=fast, 2000 used instead",
      "Invalid value in " + tools + ": [Tools] T03_Speed=, 10000 used instead",
      "Invalid value in " + tools + ": [Tools] T04_Diameter=1e999, 2 used instead",
      "Invalid value in " + tools + ": [Tools] T05_Height=nan, 20 used instead"};
  for (const std::string& line : expected) {
    EXPECT_EQ(std::count(memo.begin(), memo.end(), line), 1) << line;
  }
  EXPECT_EQ(countNaming(memo, "Tools.ini"), std::size(expected)) << testing::PrintToString(memo);
  const platform::IniFile written(tools);
  EXPECT_EQ(written.ReadString("Tools", "T02_Diameter", ""), "3.5");
  EXPECT_EQ(written.ReadString("Tools", "T05_Flags", ""), "7");
}

// Every settings file the exit cannot write is named to the operator, with
// the reason, in one box; none of them goes to standard error alone. The
// hand-wheel file is written by its test window, and by the pendant's
// driver too when one is installed.
TEST_F(SettingsFilesTest, EverySettingsFileTheExitCannotWriteIsNamedInOneBox) {
  const std::string files[] = {settings,
                               core::TurretDir() + "Tools.ini",
                               core::AppDataDir() + "LAHProcessor.ini",
                               core::AppDataDir() + "CamProcessor.ini",
                               core::AppDataDir() + "TANCalc.ini",
                               core::AppDataDir() + "Handwheel.ini"};
  for (const char* handwheel : {"0", "1"}) {
    removeOurs();
    write(settings, std::string("[Handwheel]\ninstalled=") + handwheel + "\n");
    test::ModalCloser closer;
    runAndExit([&files](TTfrmCnc&) {
      // A folder in a file's place refuses its write as a full disk would,
      // also to a test that runs with every right.
      for (const std::string& file : files) {
        fs::remove(file);
        fs::create_directory(file);
      }
    });
    std::vector<std::string> boxes;
    std::copy_if(closer.texts.begin(), closer.texts.end(), std::back_inserter(boxes),
                 [](const std::string& text) { return text.find(".ini") != std::string::npos; });
    ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(closer.texts);
    // Each file once, on a line that says why, so the operator knows what
    // to mend; two savers of one file make one line.
    for (const std::string& file : files) {
      EXPECT_EQ(countNaming(lines(boxes[0]), file + ":"), 1u)
          << file << " not once with hand wheel " << handwheel << " in " << boxes[0];
    }
    for (const std::string& line : lines(boxes[0])) {
      if (line.find(".ini") != std::string::npos || line.find(".INI") != std::string::npos) {
        EXPECT_NE(line.find(std::strerror(EISDIR)), std::string::npos) << "no reason in: " << line;
      }
    }
  }
}

// A run killed while it wrote its settings leaves the temporary files of
// those writes; the next start removes them and nothing else, not even a
// copy the operator made with a name of his own, nor the write another
// NelvoDesk beside it is making now.
TEST_F(SettingsFilesTest, TheNextStartRemovesTheTemporariesOfKilledWrites) {
  write(settings, "[Timer]\nTMRAuto=20\n");
  const std::string tools = core::TurretDir() + "Tools.ini";
  write(tools, "[Tools]\nT01_Diameter=3\n");
  std::vector<std::string> leftovers;
  for (const std::string& file : {settings, settings, tools}) {
    // What a write killed before its rename leaves.
    std::string name = platform::TemporaryFileTemplate(file);
    const int fd = ::mkstemp(name.data());
    ASSERT_GE(fd, 0);
    ::close(fd);
    fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::minutes(2));
    leftovers.push_back(name);
  }
  std::string running = platform::TemporaryFileTemplate(settings);
  const int runningFd = ::mkstemp(running.data());
  ASSERT_GE(runningFd, 0);
  ::close(runningFd);
  const std::string own[] = {settings + ".backup", settings + ".a1B2c3", tools + ".old",
                             core::AppDataDir() + "notes.ini.nelvo-write-", running};
  for (const std::string& file : own) {
    write(file, "[Mine]\nKeep=1\n");
  }
  bool goneAtStart = false;
  runAndExit([&leftovers, &goneAtStart](TTfrmCnc&) {
    goneAtStart = std::none_of(leftovers.begin(), leftovers.end(),
                               [](const std::string& f) { return fs::exists(f); });
  });
  EXPECT_TRUE(goneAtStart);
  for (const std::string& file : own) {
    EXPECT_TRUE(fs::exists(file)) << file;
  }
  EXPECT_EQ(platform::IniFile(settings).ReadString("Timer", "TMRAuto", ""), "20");
  for (const std::string& file : leftovers) {
    EXPECT_FALSE(fs::exists(file)) << file;
  }
}

}  // namespace
}  // namespace nelvo::main
