#include "machine/serial/EnumPorts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "machine/serial/CommPortDriver.h"
#include "tests/machine/support/PtyPair.h"
#include "tests/support/TempDir.h"

namespace nelvo::machine {
namespace {

// COM6 and COM12 lead to pseudo-terminals, every other COMn to nothing, so
// the machine's own serial ports stay out of the picture.
class EnumPortsTest : public testing::Test {
protected:
  EnumPortsTest() {
    com6.LinkAs(dir.str(), "COM6");
    com12.LinkAs(dir.str(), "COM12");
    for (int n = 1; n <= 256; ++n) {
      if (n != 6 && n != 12) {
        std::filesystem::create_symlink(dir / "none", dir / "ports" / ("COM" + std::to_string(n)));
      }
    }
  }

  // USB adapters plugged into the machine running the tests come last;
  // they are not ours to check.
  std::vector<std::string> Listed(std::vector<std::string> list) const {
    EnumPorts(&list, dir.str());
    std::erase_if(list, [](const std::string& s) { return s.starts_with("/dev/tty"); });
    return list;
  }

  test::TempDir dir;
  test::PtyPair com6;
  test::PtyPair com12;
};

TEST_F(EnumPortsTest, AppendsTheOpenablePorts) {
  EXPECT_EQ(Listed({"X"}), (std::vector<std::string>{"X", "COM6", "\\\\.\\COM12"}));
}

TEST_F(EnumPortsTest, APortInUseIsNotListed) {
  TCommPortDriver port(dir.str());
  port.SetComPort("COM6");
  ASSERT_TRUE(port.Connect());
  EXPECT_EQ(Listed({"X"}), (std::vector<std::string>{"X", "\\\\.\\COM12"}));
}

TEST_F(EnumPortsTest, NoListIsLeftAlone) {
  EXPECT_EQ(EnumPorts(nullptr, dir.str()), 0);
}

}  // namespace
}  // namespace nelvo::machine
