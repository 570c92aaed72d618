#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/LineDiff.h"
#include "view/Colors.h"

namespace nelvo::main {

// What the compare window "Compare parser output" holds and does, without
// the window: the two files' lines and hashes, the difference, the result
// grid's cells and colours, the status panels and the command states.
class TCompareSession {
public:
  static constexpr int32_t Columns = 4;

  // A missing file changes nothing (false).
  bool OpenFile1(const std::string& filename);
  bool OpenFile2(const std::string& filename);
  void Clear(bool left, bool right);
  void BuildHashList(bool left, bool right);
  // The number of differences; 1 when a side has no lines or on a cancel.
  int32_t RunCompare();

  // The option commands: flip, rebuild both sides' hashes, compare again.
  void ToggleIgnoreCase();
  void ToggleIgnoreWhiteSpace();
  bool IgnoreCase() const { return mIgnoreCase; }
  bool IgnoreWhiteSpace() const { return mIgnoreWhiteSpace; }

  platform::TLineDiff& Diff() { return mDiff; }
  const platform::TLineDiff& Diff() const { return mDiff; }
  const std::vector<std::string>& Source1() const { return mSource[0]; }
  const std::vector<std::string>& Source2() const { return mSource[1]; }
  const std::vector<uint32_t>& HashList1() const { return mHashes[0]; }
  const std::vector<uint32_t>& HashList2() const { return mHashes[1]; }

  const std::string& Label1() const { return mLabel[0]; }
  const std::string& Label2() const { return mLabel[1]; }
  const std::array<std::string, 4>& StatusPanels() const { return mPanels; }
  bool CompareEnabled() const { return mCompareEnabled; }
  bool CancelEnabled() const { return mCancelEnabled; }
  bool ViewEnabled() const { return mViewEnabled; }

  int32_t RowCount() const { return mRowCount; }
  std::string Cell(int32_t column, int32_t row) const;
  // The cell's background; clBtnFace is the system colour, resolved by the
  // window.
  view::TColor CellColor(int32_t column, int32_t row) const;

  // Where "&Next Changes" and "&Previous Changes" go from the selected row:
  // the row to select and, when it left the visible rows, the new top row.
  struct TGridMove {
    int32_t row = 0;
    std::optional<int32_t> topRow;
  };
  std::optional<TGridMove> NextChanges(int32_t selected, int32_t topRow, int32_t visibleRows) const;
  std::optional<TGridMove> PreviousChanges(int32_t selected, int32_t topRow,
                                           int32_t visibleRows) const;

private:
  bool OpenFile(int side, const std::string& filename);
  void SetRowCount(int32_t rows);
  void Recompare();
  platform::TChangeKind RowKind(int32_t row) const;

  platform::TLineDiff mDiff;
  std::array<std::vector<std::string>, 2> mSource;
  std::array<std::vector<uint32_t>, 2> mHashes;
  std::array<std::string, 2> mLabel{" File1: ", " File2: "};
  std::array<std::string, 4> mPanels;
  // The grid keeps cells beyond its row count, as a string grid does.
  std::array<std::vector<std::string>, Columns> mCells;
  int32_t mRowCount = 0;
  bool mIgnoreCase = false;
  bool mIgnoreWhiteSpace = false;
  bool mCompareEnabled = false;
  bool mCancelEnabled = false;
  bool mViewEnabled = false;
};

}  // namespace nelvo::main
