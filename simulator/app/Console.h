#pragma once

#include <termios.h>

#include <cstdint>
#include <string>

#include "simulator/Screen.h"

namespace nelvo::sim {

// The terminal NelvoSim runs in. With a terminal on standard output the
// screen is drawn there with ANSI sequences (in tmux, for example); without
// one nothing is drawn while the program runs and the last screen is
// printed as 25 plain lines at the end. With a terminal on standard input
// any key ends the program; keys are read unbuffered and unechoed, and the
// terminal is restored when the console goes.
class TConsole {
public:
  TConsole();
  ~TConsole();
  TConsole(const TConsole&) = delete;
  TConsole& operator=(const TConsole&) = delete;

  bool KeyPressed();
  // Draws the screen when it changed since the last time.
  void Render(const TScreen& screen);
  // The last screen: drawn once more, or printed as plain lines.
  void Finish(const TScreen& screen);

  // The screen's text as 25 lines without trailing blanks.
  static std::string PlainText(const TScreen& screen);
  // The screen as ANSI text: each row placed, SGR 1;37 for values, 1;32
  // for " ON", 0 for the rest.
  static std::string AnsiText(const TScreen& screen);

private:
  bool mKeyboard = false;
  bool mDisplay = false;
  termios mSavedInput{};
  std::uint64_t mShownVersion = ~std::uint64_t{0};
};

}  // namespace nelvo::sim
