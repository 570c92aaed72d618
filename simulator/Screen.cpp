/*
 * Keeps the console's cells behind one mutex: a drawing block already holds it, while the readers
 * lock for themselves. The mutex is not recursive, so a thread must let its block go before
 * calling a reader.
 */
#include "simulator/Screen.h"

namespace nelvo::sim {

void TScreen::TBlock::Print(int column, int row, std::string_view text, std::uint8_t attr) {
  if (row < 0 || row >= kRows) {
    return;
  }
  for (char ch : text) {
    if (ch == '\n') {
      break;
    }
    // Cells left of the screen are skipped but counted: text printed at column -2 shows from its
    // third character.
    if (column >= 0 && column < kColumns) {
      mScreen.mCells[static_cast<std::size_t>(row * kColumns + column)] = {ch, attr};
    }
    ++column;
  }
  ++mScreen.mVersion;
}

TScreen::TCells TScreen::Cells() const {
  std::lock_guard lock(mMutex);
  return mCells;
}

std::string TScreen::Row(int row) const {
  std::lock_guard lock(mMutex);
  std::string text;
  for (int column = 0; column < kColumns; ++column) {
    text += mCells[static_cast<std::size_t>(row * kColumns + column)].Ch;
  }
  return text;
}

std::uint8_t TScreen::AttrAt(int column, int row) const {
  std::lock_guard lock(mMutex);
  return mCells[static_cast<std::size_t>(row * kColumns + column)].Attr;
}

std::uint64_t TScreen::Version() const {
  std::lock_guard lock(mMutex);
  return mVersion;
}

}  // namespace nelvo::sim
