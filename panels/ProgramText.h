#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LineSpans.h"
#include "view/Colors.h"

namespace nelvo::panels {

// What the listing knows of one row besides its text.
struct TProgramLineInfo {
  view::TColor mColor = 0;
  bool mBreakPoint = false;
  bool mError = false;  // the load found an error on this line

  view::TColor Color() const { return mColor; }
  bool Breakpoint() const { return mBreakPoint; }
  bool Error() const { return mError; }
};

// The listing's rows: one byte buffer with the line spans into it and a
// compact info per row, so a program of a million lines loads in one read.
class TProgramText {
public:
  // Replaces the rows by the file's lines, each with an info of colour
  // 0xFF0000. A file that cannot be read raises EStreamError and leaves the
  // rows as they were.
  void Load(const std::string& fileName);
  // One more row, with an info of colour 0.
  void AddText(std::string_view text);
  // Drops every row's info; the texts stay.
  void DeleteObjects();

  size_t Count() const { return mLines.size(); }
  // The row's bytes as the file holds them.
  std::string_view Text(size_t row) const;
  // Null for a row without an info. Stays valid until the next Load.
  TProgramLineInfo* Info(size_t row);
  const TProgramLineInfo* Info(size_t row) const;

private:
  std::string mBytes;
  std::vector<core::TLineSpan> mLines;
  // A deque keeps the infos in place when AddText appends.
  std::deque<std::optional<TProgramLineInfo>> mInfos;
};

// The row's text for the screen: UTF-8 as it is, anything else read as
// Windows-1252; a NUL byte does not end the text.
std::string DisplayText(std::string_view bytes);

}  // namespace nelvo::panels
