#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace nelvo::sim {

// The simulator's console: 80 x 25 cells of a character and an attribute
// (15 bright white for values, 10 bright green for " ON", 7 normal). Threads
// draw into it in blocks, each block one unit under the screen's own lock,
// and the program renders it to the terminal.
class TScreen {
public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr std::uint8_t kNormal = 7;
  static constexpr std::uint8_t kValue = 15;
  static constexpr std::uint8_t kOn = 10;

  struct TCell {
    char Ch = ' ';
    std::uint8_t Attr = kNormal;
    bool operator==(const TCell&) const = default;
  };
  using TCells = std::array<TCell, kColumns * kRows>;

  // A block of drawing, holding the screen until it goes.
  class TBlock {
  public:
    explicit TBlock(TScreen& screen) : mScreen(screen), mLock(screen.mMutex) {}
    // Text from (column, row) on, clipped at the screen's edge.
    void Print(int column, int row, std::string_view text, std::uint8_t attr = kNormal);

  private:
    TScreen& mScreen;
    std::lock_guard<std::mutex> mLock;
  };

  TBlock Draw() { return TBlock(*this); }
  void Print(int column, int row, std::string_view text, std::uint8_t attr = kNormal) {
    Draw().Print(column, row, text, attr);
  }

  TCells Cells() const;
  // The characters of one row, 80 of them.
  std::string Row(int row) const;
  std::uint8_t AttrAt(int column, int row) const;
  // Grows with every block drawn, so a renderer can skip an unchanged screen.
  std::uint64_t Version() const;

private:
  mutable std::mutex mMutex;
  TCells mCells{};
  std::uint64_t mVersion = 0;
};

}  // namespace nelvo::sim
