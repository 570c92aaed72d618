#include "simulator/ShellScreen.h"

namespace nelvo::sim {

void DrawBanner(TScreen& screen, const std::string& buildStamp) {
  TScreen::TBlock block = screen.Draw();
  block.Print(1, 1, std::string("NELVO CNC SIMULATOR, ") + kBannerNotice + " Build: ");
  block.Print(48, 1, buildStamp);
}

void DrawPortLine(TScreen& screen, const TPortChoice& port, int error) {
  TScreen::TBlock block = screen.Draw();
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
