/*
 * Checks how line settings become termios flags and which baud rates have a B constant.
 * MakeRawLine is run on a struct filled with opposing settings, so no device is needed and flags
 * that a pseudo-terminal would drop can be compared too.
 */
#include "machine/serial/TermiosSettings.h"

#include <gtest/gtest.h>

namespace nelvo::machine {
namespace {

struct FormatCase {
  const char* name;
  TLineSettings settings;
  tcflag_t cflag;  // expected CSIZE, CSTOPB, parity and CRTSCTS bits
  tcflag_t iflag;  // expected IXON, IXOFF
};

// Bits outside this mask, such as HUPCL, are left out of the format comparison.
constexpr tcflag_t kFormatBits = CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS;

TEST(TermiosSettingsTest, LineSettingsMapToTheirFlags) {
  // Mark and space differ only in PARODD, both with CMSPAR set. One and a half stop bits share
  // CSTOPB with two, so the flags alone cannot tell these apart.
  const FormatCase cases[] = {
      {"8N1", {}, CS8, 0},
      {"5 bits", {db5BITS, sb1BITS, ptNONE, hhNONE, shNONE}, CS5, 0},
      {"7 bits even", {db7BITS, sb1BITS, ptEVEN, hhNONE, shNONE}, CS7 | PARENB, 0},
      {"odd", {db8BITS, sb1BITS, ptODD, hhNONE, shNONE}, CS8 | PARENB | PARODD, 0},
      {"mark", {db8BITS, sb1BITS, ptMARK, hhNONE, shNONE}, CS8 | PARENB | PARODD | CMSPAR, 0},
      {"space", {db6BITS, sb1BITS, ptSPACE, hhNONE, shNONE}, CS6 | PARENB | CMSPAR, 0},
      {"1.5 stop bits", {db5BITS, sb1HALFBITS, ptNONE, hhNONE, shNONE}, CS5 | CSTOPB, 0},
      {"2 stop bits", {db8BITS, sb2BITS, ptNONE, hhNONE, shNONE}, CS8 | CSTOPB, 0},
      {"RTS/CTS", {db8BITS, sb1BITS, ptNONE, hhRTSCTS, shNONE}, CS8 | CRTSCTS, 0},
      {"XON/XOFF", {db8BITS, sb1BITS, ptNONE, hhNONE, shXONXOFF}, CS8, IXON | IXOFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Start from a line full of settings the raw mode must clear.
    termios t{};
    // Every format bit starts set, so a MakeRawLine that merely added flags would fail, for
    // example on CS5, whose size bits are 0.
    t.c_cflag = kFormatBits | HUPCL;
    t.c_iflag = IXON | IXOFF | IXANY | ICRNL;
    t.c_lflag = ICANON | ECHO | ISIG;
    t.c_oflag = OPOST | ONLCR;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 5;
    MakeRawLine(t, c.settings);
    EXPECT_EQ(t.c_cflag & kFormatBits, c.cflag);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL), c.iflag);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    // The XON and XOFF characters are set in every case, even with software flow control off.
    EXPECT_EQ(t.c_cc[VSTART], 17);
    EXPECT_EQ(t.c_cc[VSTOP], 19);
  }
}

TEST(TermiosSettingsTest, OnlyRatesWithoutAConstantNeedTheArbitraryRate) {
  for (const uint32_t rate : Win32BaudRates) {
    SCOPED_TRACE(rate);
    const bool arbitrary = rate == 14400 || rate == 56000 || rate == 128000 || rate == 256000;
    // B0 serves as the answer for "no constant". Callers must test for it before using the result,
    // because as a line speed B0 means hang up.
    EXPECT_EQ(StandardSpeed(rate) == B0, arbitrary);
  }
  EXPECT_EQ(StandardSpeed(115200), B115200);
  EXPECT_EQ(StandardSpeed(3000000), B3000000);
}

}  // namespace
}  // namespace nelvo::machine
