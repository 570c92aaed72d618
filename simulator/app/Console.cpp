/*
 * Draws the screen on a terminal and looks for key presses without waiting. The constructor tests
 * standard input and output separately, and the two flags it sets decide what the other methods do
 * and what the destructor undoes. The version last drawn spares Render() an unchanged screen.
 */
#include "simulator/app/Console.h"

#include <poll.h>
#include <unistd.h>

#include <string_view>

namespace nelvo::sim {
namespace {

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) {
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

const char* Sgr(std::uint8_t attr) {
  switch (attr) {
    case TScreen::kValue:
      return "\x1b[0;1;37m";
    case TScreen::kOn:
      return "\x1b[0;1;32m";
    default:
      return "\x1b[0m";
  }
}

}  // namespace

TConsole::TConsole() : mKeyboard(::isatty(STDIN_FILENO)), mDisplay(::isatty(STDOUT_FILENO)) {
  if (mKeyboard && ::tcgetattr(STDIN_FILENO, &mSavedInput) == 0) {
    termios raw = mSavedInput;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  } else {
    // Also keeps the destructor from restoring settings that were never saved.
    mKeyboard = false;
  }
  if (mDisplay) {
    WriteAll(STDOUT_FILENO, "\x1b[2J\x1b[?25l");
  }
}

TConsole::~TConsole() {
  if (mKeyboard) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &mSavedInput);
  }
  if (mDisplay) {
    // Colours are reset, the cursor is shown again and put on row 26, below the screen.
    WriteAll(STDOUT_FILENO, "\x1b[0m\x1b[?25h\x1b[26;1H\n");
  }
}

bool TConsole::KeyPressed() {
  if (!mKeyboard) {
    return false;
  }
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) {
    return false;
  }
  char key = 0;
  // At end of input poll() reports ready but read() gives 0, which is no key.
  return ::read(STDIN_FILENO, &key, 1) == 1;
}

std::string TConsole::PlainText(const TScreen& screen) {
  std::string text;
  for (int row = 0; row < TScreen::kRows; ++row) {
    std::string line = screen.Row(row);
    // A blank row gives npos, and npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

std::string TConsole::AnsiText(const TScreen& screen) {
  const TScreen::TCells cells = screen.Cells();
  std::string text;
  for (int row = 0; row < TScreen::kRows; ++row) {
    text += "\x1b[" + std::to_string(row + 1) + ";1H";
    // -1 equals no cell's attribute, so each row starts with its own colour sequence.
    int attr = -1;
    for (int column = 0; column < TScreen::kColumns; ++column) {
      const TScreen::TCell& cell =
          cells[static_cast<std::size_t>(row * TScreen::kColumns + column)];
      if (cell.Attr != attr) {
        attr = cell.Attr;
        text += Sgr(cell.Attr);
      }
      text += cell.Ch;
    }
  }
  return text + "\x1b[0m";
}

void TConsole::Render(const TScreen& screen) {
  if (!mDisplay || screen.Version() == mShownVersion) {
    return;
  }
  // Noted before the cells are read, so a change made while drawing is drawn next time.
  mShownVersion = screen.Version();
  WriteAll(STDOUT_FILENO, AnsiText(screen));
}

void TConsole::Finish(const TScreen& screen) {
  if (mDisplay) {
    mShownVersion = ~std::uint64_t{0};
    Render(screen);
  } else {
    WriteAll(STDOUT_FILENO, PlainText(screen));
  }
}

}  // namespace nelvo::sim
