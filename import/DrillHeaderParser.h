#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The tool header of a drill file ("M48" up to "%") read into the rows of
// the tool preview: number, name, diameter, height, speed and feed.
namespace nelvo::import {

inline constexpr size_t kToolGridColumns = 6;
// Rows the preview grid starts with, the heading included; it grows by a
// row for every tool beyond.
inline constexpr size_t kToolGridRows = 100;
inline constexpr std::array<int, kToolGridColumns> kToolGridWidths = {70, 250, 80, 80, 80, 80};

// The results of reading a header.
inline constexpr int32_t kHeaderRead = 0;
inline constexpr int32_t kHeaderReadFailed = 1;  // reading failed after the file was opened
inline constexpr int32_t kHeaderOpenFailed = 2;  // opening or closing the file failed

// The preview's grid: row 0 the translated headings, then a row per tool.
// A cell outside the grid reads as empty text, so a caller may read more
// columns than the grid has.
class TToolHeaderGrid {
public:
  using Row = std::array<std::string, kToolGridColumns>;

  TToolHeaderGrid();

  size_t RowCount() const { return mRows.size(); }
  const std::string& Cell(size_t row, size_t column) const;
  void SetCell(size_t row, size_t column, std::string text);
  // Rows filled with tools, from row 1 on.
  size_t ToolCount() const { return mToolCount; }

  // Fills the next tool row, growing the grid when it is full.
  void AddTool(Row row);
  // Back to the headings and empty rows.
  void Clear();

private:
  std::vector<Row> mRows;
  size_t mToolCount = 0;
};

// Reads the header into the grid and the memo text. Each tool puts its
// summary line in front of the memo text, so the newest comes first.
class TDrillHeaderParser {
public:
  // The file's header; kHeaderOpenFailed leaves "Failure on open/close
  // file" in the memo. Never raises.
  int32_t LoadM72HeaderTools(const std::string& fileName);
  // The header in lines that were read already; always kHeaderRead.
  int32_t LoadM72HeaderTools(const std::vector<std::string>& lines);

  const TToolHeaderGrid& Grid() const { return mGrid; }
  TToolHeaderGrid& Grid() { return mGrid; }
  const std::string& MemoText() const { return mMemo; }
  // The memo's text split at its line breaks.
  std::vector<std::string> MemoLines() const;

private:
  struct TToolFields;
  struct TState;

  // One line; false when the header ended in it.
  bool parseLine(const std::string& line, TState& state);
  void addTool(const TToolFields& tool, double unitFactor);

  TToolHeaderGrid mGrid;
  std::string mMemo;
};

}  // namespace nelvo::import
