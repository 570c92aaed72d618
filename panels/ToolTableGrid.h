#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nelvo::core {
class TCToolList;
}

namespace nelvo::panels {

// The drill-file tool header preview the editor imports through: it reads a
// file (0 read, 1 no header, 2 file not opened), is shown modally, and holds
// its rows from 1 on (columns 0 number, 1 name, 2 diameter, 3 height,
// 4 speed, 5 feed).
class ToolHeaderPreview {
public:
  virtual ~ToolHeaderPreview() = default;
  virtual int OpenTools(const std::string& fileName) = 0;
  // True when the operator accepted the list.
  virtual bool ShowModalAccepted() = 0;
  virtual std::string Cell(int col, int row) const = 0;
};
using ToolHeaderPreviewFactory = std::function<std::unique_ptr<ToolHeaderPreview>()>;

// The cells of the tool editor: row 0 the header, row i + 1 tool i; columns
// 0 number, 1 name, 2 diameter, 3 height, 4 feed, 5 speed, 6 KorrX,
// 7 KorrY, 8 flags, 9 spare.
class TToolTableGrid {
public:
  static constexpr int kColumns = 10;
  static constexpr int kMinRows = 100;
  using Row = std::array<std::string, kColumns>;

  // max(100, tools + 1) rows, the header texts (translated) in row 0.
  explicit TToolTableGrid(int toolCount = 0);

  int RowCount() const { return static_cast<int>(mRows.size()); }
  const std::string& Cell(int col, int row) const { return mRows.at(row).at(col); }
  void SetCell(int col, int row, std::string text) { mRows.at(row).at(col) = std::move(text); }

  // Rows 1..count from the live tools; raises "Tool list not assigned"
  // without a list.
  void Fill(const core::TCToolList* tools);
  // The keys of the first toolCount rows into the section "Tools" of the
  // file, keeping everything else in it; raises when the file cannot be
  // read or written.
  void SaveToFile(const std::string& fileName, int toolCount) const;
  // Columns 1-5 and 8 of the first toolCount rows from the file, with the
  // defaults for missing keys; columns 0, 6, 7 stay.
  void OpenFromFile(const std::string& fileName, int toolCount);
  // The accepted preview's rows; speed and feed swap places into ours.
  void TakePreview(const ToolHeaderPreview& preview, int toolCount);

  // A cell that does not convert, with the conversion's text.
  struct BadCell {
    int col;
    int row;
    std::string message;
  };
  // Converts every cell of the first tools.Count() rows and only then
  // writes them all; with a bad cell no tool changes. An empty cell is 0.
  std::optional<BadCell> WriteBack(core::TCToolList& tools) const;

private:
  std::vector<Row> mRows;
};

}  // namespace nelvo::panels
