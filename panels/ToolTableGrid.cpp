/*
 * Keeps the tool table as rows of text under a translated header, and moves it between a tool
 * list, an ini file and a header preview. Row 0 is the header, so tool i sits in row i + 1
 * throughout. Cells stay plain text while they are edited or loaded; numbers are converted only in
 * WriteBack, which changes the tools once every cell has passed.
 */
#include "panels/ToolTableGrid.h"

#include <algorithm>
#include <exception>

#include "core/CToolList.h"
#include "core/Convert.h"
#include "core/GCodeWords.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Translate.h"

namespace nelvo::panels {

namespace {

constexpr const char* kSection = "Tools";

// Key suffix, column, default when opening (null: not read).
struct FileKey {
  const char* suffix;
  int col;
  const char* fallback;
};
// The column numbers match the order of the headers in the constructor and the cells in Fill and
// WriteBack, so a moved column has to move in all of them. The two KorrX and KorrY keys are saved,
// but opening a file leaves their cells as they are.
constexpr std::array<FileKey, 8> kKeys{{{"_Name", 1, "not specified"},
                                        {"_Diameter", 2, "80"},
                                        {"_Height", 3, "20"},
                                        {"_Feed", 4, "2000"},
                                        {"_Speed", 5, "10000"},
                                        {"_KorrX", 6, nullptr},
                                        {"_KorrY", 7, nullptr},
                                        {"_Flags", 8, "0"}}};

// Index 3 with "_Feed" gives "T03_Feed". Saving and opening both build their keys here, so they
// agree.
std::string KeyOf(int index, const char* suffix) {
  return platform::Format("T%.2d", {index}) + suffix;
}

std::string TwoDecimals(double value) {
  return core::RToS(value, 3, 2);
}

// An empty cell counts as zero; other text goes to the strict conversion, whose exception
// WriteBack turns into a BadCell.
double RealCell(const std::string& text) {
  return text.empty() ? 0.0 : core::StrictStrToFloat(text);
}

int32_t IntCell(const std::string& text) {
  return text.empty() ? 0 : core::StrictStrToInt(text);
}

}  // namespace

// One row more than the tools, for the header: 40 tools need 41 rows, unless kMinRows asks for
// more.
TToolTableGrid::TToolTableGrid(int toolCount)
    : mRows(static_cast<size_t>(std::max(kMinRows, toolCount + 1))) {
  static constexpr std::array<const char*, 9> headers{
      "Tool number", "Tool name", "Diameter [mm]", "Height [mm]", "Feed [mm/s]",
      "Speed [rpm]", "KorrX [mm]", "KorrY [mm]", "Auto measure"};
  for (size_t c = 0; c < headers.size(); ++c) {
    mRows[0][c] = platform::tr(headers[c]);
  }
}

void TToolTableGrid::Fill(const core::TCToolList* tools) {
  if (tools == nullptr) {
    throw platform::Exception(platform::tr("Tool list not assigned"));
  }
  const int count = tools->Count();
  // The grid grows for a longer list but never shrinks, and rows beyond the list's tools keep
  // their text.
  if (count + 1 > RowCount()) {
    mRows.resize(static_cast<size_t>(count + 1));
  }
  for (int i = 0; i < count; ++i) {
    const auto tool = tools->Get(i);
    Row& row = mRows[static_cast<size_t>(i + 1)];
    row[0] = platform::Format("T%.2d", {i});
    row[1] = tool->Name();
    row[2] = TwoDecimals(tool->Diameter());
    // The height column shows the tool's KorrZ, and WriteBack puts it back there.
    row[3] = TwoDecimals(tool->KorrZ());
    row[4] = std::to_string(tool->Feed());
    row[5] = std::to_string(tool->Speed());
    row[6] = TwoDecimals(tool->KorrX());
    row[7] = TwoDecimals(tool->KorrY());
    row[8] = std::to_string(tool->Flags());
  }
}

void TToolTableGrid::SaveToFile(const std::string& fileName, int toolCount) const {
  platform::IniFile ini = platform::OpenIniFile(fileName);
  // Stops at toolCount or at the grid's last row, whichever comes first, so a count larger than
  // the grid is harmless.
  for (int i = 0; i < toolCount && i + 1 < RowCount(); ++i) {
    for (const FileKey& key : kKeys) {
      ini.WriteString(kSection, KeyOf(i, key.suffix), Cell(key.col, i + 1));
    }
  }
  ini.UpdateFile();
}

void TToolTableGrid::OpenFromFile(const std::string& fileName, int toolCount) {
  // The operator picked this file: one of another kind is his, not ours to move.
  const platform::IniFile ini(fileName, platform::IniFile::Unreadable::Refuse);
  for (int i = 0; i < toolCount && i + 1 < RowCount(); ++i) {
    for (const FileKey& key : kKeys) {
      if (key.fallback != nullptr) {
        // A key the file lacks takes its fallback: without "T02_Diameter", row 3 shows "80". The
        // old cell text is replaced either way.
        SetCell(key.col, i + 1, ini.ReadString(kSection, KeyOf(i, key.suffix), key.fallback));
      }
    }
  }
}

void TToolTableGrid::TakePreview(const ToolHeaderPreview& preview, int toolCount) {
  // The preview's columns 4 (speed) and 5 (feed) trade places into ours.
  static constexpr std::array<int, 9> from{0, 1, 2, 3, 5, 4, 6, 7, 8};
  // Starts at 1 to keep our translated header; rows after toolCount are left alone.
  for (int row = 1; row <= toolCount && row < RowCount(); ++row) {
    Row& ours = mRows[static_cast<size_t>(row)];
    ours.fill(std::string());
    for (size_t col = 0; col < from.size(); ++col) {
      ours[col] = preview.Cell(from[col], row);
    }
  }
}

// Works in two passes: the first converts every row into values, the second sets the tools. A bad
// cell in the last row therefore leaves all tools as they were. The result is empty on success,
// otherwise the first bad cell with its grid position and the conversion's message.
std::optional<TToolTableGrid::BadCell> TToolTableGrid::WriteBack(core::TCToolList& tools) const {
  struct Converted {
    std::string name;
    double diameter, korrZ, korrX, korrY;
    int32_t feed, speed, flags;
  };
  // The header row does not count, and tools without a grid row stay unchanged.
  const int count = std::min(tools.Count(), RowCount() - 1);
  std::vector<Converted> values;
  // A negative count would turn into a huge size in the cast, so it is raised to 0.
  values.reserve(static_cast<size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    const int row = i + 1;
    int col = 0;
    try {
      Converted v;
      v.name = Cell(1, row);
      // The comma sets col before the cell is converted, so the handler knows which one failed:
      // "abc" as the speed of tool 2 reports column 5, row 3. The order of the two halves matters.
      col = 2, v.diameter = RealCell(Cell(col, row));
      col = 3, v.korrZ = RealCell(Cell(col, row));
      col = 4, v.feed = IntCell(Cell(col, row));
      col = 5, v.speed = IntCell(Cell(col, row));
      col = 6, v.korrX = RealCell(Cell(col, row));
      col = 7, v.korrY = RealCell(Cell(col, row));
      col = 8, v.flags = IntCell(Cell(col, row));
      values.push_back(std::move(v));
    } catch (const std::exception& e) {
      return BadCell{col, row, e.what()};
    }
  }
  for (int i = 0; i < count; ++i) {
    const Converted& v = values[static_cast<size_t>(i)];
    const auto tool = tools.Get(i);
    tool->SetName(v.name);
    tool->SetDiameter(v.diameter);
    tool->SetKorrZ(v.korrZ);
    tool->SetFeed(v.feed);
    tool->SetSpeed(v.speed);
    tool->SetKorrX(v.korrX);
    tool->SetKorrY(v.korrY);
    // Only the low 16 bits are kept: 65537 typed in the cell is stored as 1.
    tool->SetFlags(static_cast<uint16_t>(v.flags));
  }
  return std::nullopt;
}

}  // namespace nelvo::panels
