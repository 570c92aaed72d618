/*
 * Checks how the hand wheel driver's settings travel between its ini file, its memory and the
 * pendant. Tests put a small file into a temporary directory, let the driver read it, and compare
 * the fields, the messages reported and the file written back. File and memory use different
 * units: some values are scaled by 1000 and others by 1000 / 60, so an entry of 700 can become
 * 11667. The settings tests run without a connection except the one at the end, where writing
 * first fetches a descriptor from a scripted pendant.
 */
#include "machine/pendant/HandwheelSettings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "machine/pendant/HandWheelDriver.h"
#include "platform/EventLoop.h"
#include "platform/Timer.h"
#include "tests/machine/pendant/PendantFixture.h"
#include "tests/machine/protocol/Hex.h"
#include "tests/machine/settings/ReportRecorder.h"
#include "tests/support/TempDir.h"

namespace nelvo::machine {
namespace {

// The order of the members matters: the driver is built from the directory, the clock and the
// loop, so it is declared last and destroyed first.
class HandwheelSettingsTest : public testing::Test {
protected:
  void WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  std::string FileName() const { return HandwheelIniFileName(dir.str()); }
  // Opens the file afresh at each call, so a test sees what is on disk and not what the driver
  // holds.
  platform::IniFile Written() const { return platform::IniFile(FileName()); }

  nelvo::test::TempDir dir;
  platform::ManualClock clock{0};
  platform::EventLoop loop{clock};
  nelvo::test::ReportRecorder reports;
  THandWheelDriver driver{loop, clock, test::ShortTimeouts(), dir.str()};
};

TEST_F(HandwheelSettingsTest, AMissingFileGivesTheDefaultsWithoutAMessage) {
  // Resolution has no fixed default: without an entry the value in memory stays, so this 400 must
  // survive while fields such as aI are set to theirs.
  driver.NHWAxisDescriptor()[2].Resolution = 400;
  driver.ReadIniFile();
  EXPECT_TRUE(reports.texts().empty());
  EXPECT_EQ(driver.ComPort(), "COM5");
  EXPECT_FALSE(driver.InvertRTS());
  EXPECT_TRUE(driver.BuzzerWanted());
  EXPECT_EQ(driver.KeyIntervall(), 300);
  const TNHWAxisDescriptor& d = driver.NHWAxisDescriptor()[2];
  EXPECT_EQ(d.aI, 400000);
  EXPECT_EQ(d.aII, 700000);
  for (int32_t speed : {d.vI, d.vII, d.vIII, d.dvUpMax, d.dvDownMax}) {
    // 700 * 1000 / 60 is 11666.67, which rounds to 11667.
    EXPECT_EQ(speed, 11667);  // 700 mm/min
  }
  EXPECT_EQ(d.Resolution, 400);  // the value held
  EXPECT_EQ(d.JoggMultiplyer, (std::array<uint16_t, 4>{1, 1, 4, 40}));
  EXPECT_EQ(driver.WheelDescriptor(), (TNHWWheelDescriptor{512, 120, 120, 512}));
  // Reading must not create the file; that is left to writing.
  EXPECT_FALSE(std::filesystem::exists(FileName()));
}

TEST_F(HandwheelSettingsTest, ValuesAreReadInTheFilesUnits) {
  WriteFile("Handwheel.ini",
            "[RS232]\nComport=COM9\nInvertRTS=1\n[Param]\nBuzzer=0\n[Keys]\nIntervall=20\n"
            "[Descriptor_0]\naI=400\nvI=700\naII=-2.5\nvII=0.03\nResolution=1000\n"
            "Mulitplye3=100\n[WheelDescriptor]\nValMaxLeft=1023\n");
  driver.ReadIniFile();
  EXPECT_TRUE(reports.texts().empty());
  EXPECT_EQ(driver.ComPort(), "COM9");
  EXPECT_TRUE(driver.InvertRTS());
  EXPECT_FALSE(driver.BuzzerWanted());
  // An interval of 20 becomes 300 without a message, unlike the 70000 in the next test, which is
  // reported.
  EXPECT_EQ(driver.KeyIntervall(), 300);  // below 50
  const TNHWAxisDescriptor& d = driver.NHWAxisDescriptor()[0];
  // A scale of 1000 turns 400 into 400000, and the -2.5 of aII into -2500.
  EXPECT_EQ(d.aI, 400000);
  EXPECT_EQ(d.vI, 11667);
  EXPECT_EQ(d.aII, -2500);
  // 0.03 * 1000 / 60 is a tie; rounding away from zero would give 1.
  EXPECT_EQ(d.vII, 0);  // 0.5 um/s rounds to even
  EXPECT_EQ(d.Resolution, 1000);
  EXPECT_EQ(d.JoggMultiplyer[3], 100);
  EXPECT_EQ(driver.WheelDescriptor().ValMaxLeft, 1023);

  WriteFile("Handwheel.ini", "[Keys]\nIntervall=80\n");
  driver.ReadIniFile();
  EXPECT_EQ(driver.KeyIntervall(), 80);
  // The key records keep the repeat they were made with.
  EXPECT_EQ(driver.CursorKey()[0].Intervall, 300);
}

// Each refused value is replaced on its own with one message, and its neighbours still count, such
// as vI=800 beside a refused Resolution.
TEST_F(HandwheelSettingsTest, AValueOutOfRangeTakesItsDefaultAndTheReadGoesOn) {
  driver.NHWAxisDescriptor()[1].Resolution = 123;
  WriteFile("Handwheel.ini",
            "[Keys]\nIntervall=70000\n"
            "[Descriptor_1]\nResolution=70000\nvI=800\n"
            "[Descriptor_2]\naI=3000000\nMulitplye0=-1\nvII=1e300\nvIII=1400\n"
            "[Descriptor_3]\nMulitplye3=7\n"
            "[WheelDescriptor]\nValMinRight=65536\nValMaxLeft=600\n");
  driver.ReadIniFile();
  // Messages follow the order in which the driver reads the keys, not the order in the file: vII
  // is reported before Mulitplye0 although it stands after it. Defaults are quoted in the file's
  // units, 400 and not 400000, and for Resolution the default is the 123 held.
  EXPECT_EQ(reports.texts(),
            (std::vector<std::string>{
                "Invalid value in settings [Keys] Intervall=70000, default 300 used",
                "Invalid value in settings [Descriptor_1] Resolution=70000, default 123 used",
                "Invalid value in settings [Descriptor_2] aI=3000000, default 400 used",
                "Invalid value in settings [Descriptor_2] vII=1e300, default 700 used",
                "Invalid value in settings [Descriptor_2] Mulitplye0=-1, default 1 used",
                "Invalid value in settings [WheelDescriptor] ValMinRight=65536, default 512 used",
            }));
  const auto& d = driver.NHWAxisDescriptor();
  EXPECT_EQ(driver.KeyIntervall(), 300);
  EXPECT_EQ(d[1].Resolution, 123);
  EXPECT_EQ(d[1].vI, 13333);
  // 3000000 times 1000 is 3000000000, above the 2147483647 that a signed 32-bit field can hold.
  EXPECT_EQ(d[2].aI, 400000);
  EXPECT_EQ(d[2].vII, 11667);
  EXPECT_EQ(d[2].vIII, 23333);
  EXPECT_EQ(d[2].JoggMultiplyer[0], 1);
  EXPECT_EQ(d[3].JoggMultiplyer[3], 7);
  EXPECT_EQ(driver.WheelDescriptor(), (TNHWWheelDescriptor{512, 120, 120, 600}));
}

TEST_F(HandwheelSettingsTest, WrittenDescriptorsReadBackTheSame) {
  auto& d = driver.NHWAxisDescriptor();
  // Adding the axis number makes the records differ, so one stored in or read from the wrong
  // section would show. Negative, tiny and largest 32-bit values try the conversion at its ends.
  for (size_t axis = 0; axis < d.size(); ++axis) {
    const auto n = static_cast<int32_t>(axis);
    d[axis] = TNHWAxisDescriptor{{1, 2, 4, 40},
                                 0,
                                 400000 + n,
                                 -1234567 - n,
                                 1,
                                 -7,
                                 11667 + n,
                                 16667,
                                 2147483647,
                                 static_cast<uint16_t>(400 + n)};
  }
  driver.SetComPort("\\\\.\\COM16");
  driver.SetInvertRTS(true);
  driver.WriteIniFile();
  EXPECT_TRUE(reports.texts().empty());
  EXPECT_EQ(Written().ReadString("RS232", "Comport", ""), "\\\\.\\COM16");
  // 11667 * 60 / 1000 is 700.02. The decimals keep neighbours apart: 11668, used for axis 1, gives
  // 700.08.
  EXPECT_EQ(Written().ReadString("Descriptor_0", "vI", ""), "700.02");
  EXPECT_EQ(Written().ReadString("Descriptor_0", "aII", ""), "-1234.567");
  // The wheel descriptor stays out of the file.
  EXPECT_FALSE(Written().SectionExists("WheelDescriptor"));

  THandWheelDriver other(loop, clock, test::ShortTimeouts(), dir.str());
  // Emptied so that a match can come only from the file, above all for Resolution, which falls
  // back on the value held.
  other.NHWAxisDescriptor() = {};
  other.ReadIniFile();
  EXPECT_TRUE(reports.texts().empty());
  for (size_t axis = 0; axis < d.size(); ++axis) {
    auto expected = d[axis];
    expected.CurrentMultiplyer = 0;  // not a setting
    EXPECT_EQ(other.NHWAxisDescriptor()[axis], expected) << axis;
  }
  EXPECT_EQ(other.ComPort(), "\\\\.\\COM16");
  EXPECT_TRUE(other.InvertRTS());
}

// BuzzerEnabled follows what the pendant reported and is false before a connection, while
// BuzzerWanted is the setting. Writing has to use the setting, or saving without a pendant would
// turn a stored 1 into 0.
TEST_F(HandwheelSettingsTest, ANeverConnectedDriverWritesTheBuzzerChosen) {
  for (const char* buzzer : {"1", "0"}) {
    WriteFile("Handwheel.ini", std::string("[Param]\nBuzzer=") + buzzer + "\n");
    driver.ReadIniFile();
    EXPECT_FALSE(driver.BuzzerEnabled());  // no pendant state says so
    driver.WriteIniFile();
    EXPECT_EQ(Written().ReadString("Param", "Buzzer", ""), buzzer);
  }
}

TEST_F(HandwheelSettingsTest, AFileSpelledInOtherCaseIsTheSameFile) {
  WriteFile("Handwheel.INI", "[Descriptor_0]\nvI=1400\n; the operator's note\n");
  EXPECT_EQ(FileName(), dir.str() + "Handwheel.INI");
  driver.ReadIniFile();
  EXPECT_EQ(driver.NHWAxisDescriptor()[0].vI, 23333);
  driver.NHWAxisDescriptor()[0].vI = 35000;
  // Writing updates the entries in place: the file keeps its spelling and the operator's note, and
  // 35000 * 60 / 1000 is stored as 2100.
  driver.WriteIniFile();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"Handwheel.INI"});
  EXPECT_EQ(Written().ReadString("Descriptor_0", "vI", ""), "2100");
  EXPECT_NE(Written().GetText().find("; the operator's note"), std::string::npos);

  // With the exact name there too, the exact name wins.
  WriteFile("Handwheel.ini", "");
  // This needs a file system that tells upper from lower case, so that both spellings can exist
  // side by side.
  EXPECT_EQ(FileName(), dir.str() + "Handwheel.ini");
}

TEST_F(HandwheelSettingsTest, AFileThatCannotBeReadIsReportedAndChangesNothing) {
  // A directory in the file's place makes the read fail for any user, whereas taking away read
  // permission would not stop root.
  std::filesystem::create_directory(dir / "Handwheel.ini");
  // 5 is not the default, so it would change if a failed read fell back on the defaults.
  driver.NHWAxisDescriptor()[0].vI = 5;
  driver.ReadIniFile();
  ASSERT_EQ(reports.texts().size(), 1u);
  EXPECT_EQ(reports.texts()[0],
            "Cannot read " + dir.str() + "Handwheel.ini: " + std::strerror(EISDIR));
  EXPECT_EQ(driver.NHWAxisDescriptor()[0].vI, 5);
  // Writing fails too and adds a message of its own.
  driver.WriteIniFile();
  EXPECT_EQ(reports.texts().size(), 2u);
}

// A file the operator opens that holds no settings is refused and stays as
// it is; only the program's own Handwheel.ini is moved aside.
TEST_F(HandwheelSettingsTest, AnOpenedFileThatHoldsNoSettingsIsRefusedAndLeftAlone) {
  const std::string noSettings("\x01\x02 no settings \x03", 15);
  WriteFile("notes.txt", noSettings);
  driver.NHWAxisDescriptor()[0].vI = 5;
  driver.ReadIniFile((dir / "notes.txt").string());
  EXPECT_EQ(reports.texts().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(dir / "notes.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "notes.txt.unreadable"));
  EXPECT_EQ(driver.NHWAxisDescriptor()[0].vI, 5);

  // Under the program's own name the same bytes are moved: the content stays available with
  // .unreadable added to the name.
  WriteFile("Handwheel.ini", noSettings);
  driver.ReadIniFile();
  EXPECT_TRUE(std::filesystem::exists(dir / "Handwheel.ini.unreadable"));
}

// The timer is switched on by hand, as there is no connection. If loading a named file left it
// off, polling would stop whenever settings are opened.
TEST_F(HandwheelSettingsTest, TheNamedFileVariantsKeepThePollTimersState) {
  driver.Timer().SetEnabled(true);
  WriteFile("other.ini", "[RS232]\nComport=COM7\n");
  driver.ReadIniFile((dir / "other.ini").string());
  EXPECT_TRUE(driver.Timer().Enabled());
  EXPECT_EQ(driver.ComPort(), "COM7");
  driver.WriteIniFile((dir / "copy.ini").string());
  EXPECT_EQ(platform::IniFile((dir / "copy.ini").string()).ReadString("RS232", "Comport", ""),
            "COM7");
  // The named variants work on the path given and do not create the driver's own file.
  EXPECT_FALSE(std::filesystem::exists(FileName()));
}

// Here 1 means that no file was given and 2 that the work was done, unlike the driver's
// GetAxisDescriptor, where 2 stands for a failure.
TEST_F(HandwheelSettingsTest, DescriptorHelpersNeedAFile) {
  TNHWAxisDescriptor axis;
  TNHWWheelDescriptor wheel;
  EXPECT_EQ(THandWheelDriver::ReadAxisDescriptor(0, axis, nullptr), 1);
  EXPECT_EQ(THandWheelDriver::WriteAxisDescriptor(0, axis, nullptr), 1);
  EXPECT_EQ(THandWheelDriver::ReadWheelDescriptor(wheel, nullptr), 1);
  EXPECT_EQ(THandWheelDriver::WriteWheelDescriptor(wheel, nullptr), 1);
  // An ini object without a file name serves as plain memory, so the record is written and read
  // back without the disk.
  platform::IniFile ini;
  const TNHWWheelDescriptor limits{1, 2, 3, 4};
  EXPECT_EQ(THandWheelDriver::WriteWheelDescriptor(limits, &ini), 2);
  EXPECT_EQ(THandWheelDriver::ReadWheelDescriptor(wheel, &ini), 2);
  EXPECT_EQ(wheel, limits);
}

// Writing first takes axis 0's descriptor from the pendant's RAM.
using HandwheelSettingsPendantTest = test::PendantTest;

// While connected, WriteIniFile asks for axis 0 before it writes, so the file gets the pendant's
// 35000, stored as 2100, and not the copy the driver held.
TEST_F(HandwheelSettingsPendantTest, WritingFetchesAxisZeroFromThePendant) {
  nelvo::test::TempDir files;
  ConnectGood();
  TNHWAxisDescriptor live;
  live.vI = 35000;
  // Status 0 and axis 0 stand ahead of the packed descriptor.
  test::Bytes reply{0, 0};
  const auto packed = live.pack();
  reply.insert(reply.end(), packed.begin(), packed.end());
  peer.Answer(cmdGET_AXIS_DESCRIPTOR, reply);
  driver.WriteIniFile((files / "h.ini").string());
  const auto requests = peer.Requests();
  // A single request means that the other axes are not fetched.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(protocol::test::ToHex(test::Bytes(requests[0].begin() + 3, requests[0].end() - 1)),
            "D0 02 00 00");
  EXPECT_EQ(platform::IniFile((files / "h.ini").string()).ReadString("Descriptor_0", "vI", ""),
            "2100");
}

}  // namespace
}  // namespace nelvo::machine
