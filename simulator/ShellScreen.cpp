/*
 * Writes the shell's fixed texts at set places on the console. Nothing clears a row first, so a
 * shorter text leaves the tail of a longer one standing.
 */
#include "simulator/ShellScreen.h"

#include <cerrno>

#include "platform/TerminalHold.h"

namespace nelvo::sim {

namespace {

// The port as the operator named it: COM6, or the device path.
std::string NamedPort(const TPortChoice& port) {
  if (port.IsPath()) {
    return port.DevicePath;
  }
  const std::string name = PortName(port.Number);
  // The name must contain COM: substr throws when find returns npos.
  return name.substr(name.find("COM"));
}

}  // namespace

void DrawBanner(TScreen& screen, const std::string& buildStamp) {
  TScreen::TBlock block = screen.Draw();
  block.Print(1, 1, std::string("NELVO CNC SIMULATOR, ") + kBannerNotice + " Build: ");
  // The text before the stamp is 21 + 16 + 8 = 45 characters, columns 1 to 45, so column 48 is
  // clear of it.
  block.Print(48, 1, buildStamp);
}

void DrawPortLine(TScreen& screen, const TPortChoice& port, int error) {
  TScreen::TBlock block = screen.Draw();
  if (error == EBUSY) {
    block.Print(2, 22, platform::PortInUseText(NamedPort(port)));
    return;
  }
  if (error != 0) {
    block.Print(2, 22, "Error " + std::to_string(error) + " initializing COM port!");
    return;
  }
  block.Print(2, 22, "Connected on: ");
  if (port.IsPath()) {
    block.Print(16, 22, port.Shown, TScreen::kValue);
    return;
  }
  block.Print(16, 22, "COM", TScreen::kValue);
  block.Print(19, 22, port.Shown, TScreen::kValue);
}

void DrawExitHint(TScreen& screen) {
  screen.Print(65, 24, "[ESC] to exit]");
}

}  // namespace nelvo::sim
