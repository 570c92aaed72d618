/*
 * Loads two text files, hashes their lines, diffs the hashes and turns the result into a
 * four-column grid with colours, status texts and jumps between changes. Control runs from
 * OpenFile through Clear and BuildHashList to RunCompare, which needs hashes on both sides. The
 * diff sees only hashes while the grid takes its text from mSource, so the ignore options alter
 * the matching but not the text shown. Index 0 is the left file and 1 the right; side s owns grid
 * columns 2s and 2s + 1.
 */
#include "main/parsercheck/CompareSession.h"

#include <algorithm>
#include <filesystem>

#include "main/parsercheck/LineHash.h"
#include "main/parsercheck/TextLines.h"

namespace nelvo::main {

using platform::ckAdd;
using platform::ckDelete;
using platform::ckModify;
using platform::ckNone;

namespace {
const std::array<std::string, 2> LabelStart{" File1: ", " File2: "};
}

bool TCompareSession::OpenFile1(const std::string& filename) {
  return OpenFile(0, filename);
}
bool TCompareSession::OpenFile2(const std::string& filename) {
  return OpenFile(1, filename);
}

bool TCompareSession::OpenFile(int side, const std::string& filename) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(filename, error)) {
    return false;
  }
  // Loaded into a local first: Clear runs only after success, so an unreadable file leaves both
  // sides and the last result in place.
  std::optional<std::vector<std::string>> lines = LoadTextLines(filename);
  if (!lines) {
    return false;
  }
  Clear(side == 0, side == 1);
  mSource[side] = std::move(*lines);
  mLabel[side] = LabelStart[side] + std::filesystem::path(filename).filename().string();
  BuildHashList(side == 0, side == 1);
  // The grid is as long as the longer file: 3 and 5 lines give 5 rows. This must precede the
  // writes below, which index the columns directly.
  SetRowCount(static_cast<int32_t>(std::max(mSource[0].size(), mSource[1].size())));
  std::vector<std::string>& numbers = mCells[2 * side];
  std::vector<std::string>& texts = mCells[2 * side + 1];
  for (size_t i = 0; i < mSource[side].size(); ++i) {
    numbers[i] = std::to_string(i + 1);
    texts[i] = mSource[side][i];
  }
  return true;
}

// Columns grow but do not shrink, so each one has at least mRowCount entries; Cell relies on that.
void TCompareSession::SetRowCount(int32_t rows) {
  mRowCount = rows;
  for (std::vector<std::string>& column : mCells) {
    if (column.size() < static_cast<size_t>(rows)) {
      column.resize(rows);
    }
  }
}

// Whichever sides are named, the diff, row count and panels go too, since they describe both files
// together. Recompare passes false twice to drop just that shared result and keep the loaded
// lines.
void TCompareSession::Clear(bool left, bool right) {
  for (int side = 0; side < 2; ++side) {
    if (side == 0 ? left : right) {
      mSource[side].clear();
      mHashes[side].clear();
      mLabel[side] = LabelStart[side];
    }
  }
  mRowCount = 0;
  mDiff.Clear();
  mPanels = {};
  mCompareEnabled = false;
  mViewEnabled = false;
}

void TCompareSession::BuildHashList(bool left, bool right) {
  for (int side = 0; side < 2; ++side) {
    if (side == 0 ? left : right) {
      std::vector<uint32_t>& hashes = mHashes[side];
      hashes.clear();
      hashes.reserve(mSource[side].size());
      for (const std::string& line : mSource[side]) {
        hashes.push_back(HashLine(line, mIgnoreCase, mIgnoreWhiteSpace));
      }
    }
  }
  // Looks at both sides even when one was rebuilt, so the command comes on once the second file
  // with lines is loaded.
  mCompareEnabled = !mHashes[0].empty() && !mHashes[1].empty();
}

int32_t TCompareSession::RunCompare() {
  if (mHashes[0].empty() || mHashes[1].empty()) {
    return 1;
  }
  mCancelEnabled = true;
  const bool done = mDiff.Execute(mHashes[0], mHashes[1]);
  mCancelEnabled = false;
  if (!done) {
    return 1;
  }
  // The rows OpenFile wrote are numbered per file and do not line up with the diff. Blanking them
  // also makes the gaps: an added row writes nothing on the left, a deleted row nothing on the
  // right.
  for (std::vector<std::string>& column : mCells) {
    column.assign(column.size(), std::string());
  }
  SetRowCount(mDiff.Count());
  for (int32_t i = 0; i < mDiff.Count(); ++i) {
    const platform::TCompareRec& rec = mDiff.Compares()[i];
    if (rec.Kind != ckAdd) {
      mCells[0][i] = std::to_string(rec.oldIndex1 + 1);
      mCells[1][i] = mSource[0][rec.oldIndex1];
    }
    if (rec.Kind != ckDelete) {
      mCells[2][i] = std::to_string(rec.oldIndex2 + 1);
      mCells[3][i] = mSource[1][rec.oldIndex2];
    }
  }
  const platform::TDiffStats& stats = mDiff.DiffStats();
  mPanels = {" Matches: " + std::to_string(stats.matches),
             " Modifies: " + std::to_string(stats.modifies), " Adds: " + std::to_string(stats.adds),
             " Deletes: " + std::to_string(stats.deletes)};
  mViewEnabled = true;
  return stats.modifies + stats.adds + stats.deletes;
}

void TCompareSession::ToggleIgnoreCase() {
  mIgnoreCase = !mIgnoreCase;
  Recompare();
}

void TCompareSession::ToggleIgnoreWhiteSpace() {
  mIgnoreWhiteSpace = !mIgnoreWhiteSpace;
  Recompare();
}

void TCompareSession::Recompare() {
  Clear(false, false);
  BuildHashList(true, true);
  RunCompare();
}

std::string TCompareSession::Cell(int32_t column, int32_t row) const {
  // Tests against mRowCount, not the column's length, because old text can remain past the last
  // row.
  if (column < 0 || column >= Columns || row < 0 || row >= mRowCount) {
    return {};
  }
  return mCells[column][row];
}

view::TColor TCompareSession::CellColor(int32_t column, int32_t row) const {
  if (mDiff.Count() == 0) {
    return view::clWhite;
  }
  if ((column == 1 || column == 3) && row >= 0 && row < mDiff.Count()) {
    switch (mDiff.Compares()[row].Kind) {
      case ckNone:
        return view::clWhite;
      case ckAdd:
        return view::RGB(170, 170, 255);
      case ckDelete:
        return view::RGB(255, 170, 170);
      case ckModify:
        return view::RGB(170, 255, 170);
    }
  }
  return view::clBtnFace;
}

platform::TChangeKind TCompareSession::RowKind(int32_t row) const {
  // Rows outside the diff count as unchanged, so the searches below need no range test of their
  // own.
  return row >= 0 && row < mDiff.Count() ? mDiff.Compares()[row].Kind : ckNone;
}

// Walks down twice: out of the run sharing the selected row's kind, then over unchanged rows. With
// kinds none, modify, modify, add, none, row 0 leads to 1 and row 1 to 3. Both walks stop at the
// last row, which may itself be unchanged.
std::optional<TCompareSession::TGridMove> TCompareSession::NextChanges(int32_t selected,
                                                                       int32_t topRow,
                                                                       int32_t visibleRows) const {
  const int32_t last = mRowCount - 1;
  if (selected < 0 || selected >= last) {
    return std::nullopt;
  }
  const platform::TChangeKind start = RowKind(selected);
  int32_t row = selected;
  while (row < last && RowKind(row) == start) {
    ++row;
  }
  while (row < last && RowKind(row) == ckNone) {
    ++row;
  }
  TGridMove move{row, std::nullopt};
  if (row >= topRow + visibleRows) {
    // The target becomes the top row unless too few rows follow: with 60 rows and 20 visible, row
    // 50 gives top row 40.
    move.topRow = std::max(0, std::min(row, mRowCount - visibleRows));
  }
  return move;
}

// Mirrors NextChanges upward, so it lands on the last row of the preceding block, not its first;
// row 0 ends the walk whatever its kind.
std::optional<TCompareSession::TGridMove> TCompareSession::PreviousChanges(
    int32_t selected, int32_t topRow, int32_t visibleRows) const {
  if (selected <= 0 || selected >= mRowCount) {
    return std::nullopt;
  }
  const platform::TChangeKind start = RowKind(selected);
  int32_t row = selected;
  while (row > 0 && RowKind(row) == start) {
    --row;
  }
  while (row > 0 && RowKind(row) == ckNone) {
    --row;
  }
  TGridMove move{row, std::nullopt};
  if (row < topRow) {
    // Puts the target on the bottom visible line: row 30 with 10 visible gives 21, and row 5 gives
    // 0 instead of -4.
    move.topRow = std::max(0, row - visibleRows + 1);
  }
  return move;
}

}  // namespace nelvo::main
