/*
 * Keeps a list of tips with the index of the shown one, and reads such a list from a language's
 * text file. Moves through the list go by SetCurrentTip, which tells a derived window through
 * TipChanged. The index starts at -1, so no tip text is given until one is selected.
 */
#include "panels/Tips.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/LineSpans.h"
#include "panels/ProgramText.h"
#include "platform/Translate.h"

namespace nelvo::panels {

void TTips::SetCurrentTip(int value) {
  if (value == FCurrentTip) {
    return;
  }
  // The size is cast before the subtraction, because an unsigned 0 - 1 would wrap to a huge value
  // on an empty list. With three tips, 3 becomes 0; a negative value is kept.
  FCurrentTip = value > static_cast<int>(FTips.size()) - 1 ? 0 : value;
  TipChanged();
}

void TTips::SetTips(const std::vector<std::string>& tips) {
  FTips = tips;
  // An empty list gives -1 here, which is the "no tip" index. TipChanged is not raised, even when
  // the index moves.
  const int last = static_cast<int>(FTips.size()) - 1;
  if (FCurrentTip > last) {
    FCurrentTip = last;
  }
}

std::string TTips::TipText() const {
  return FCurrentTip >= 0 && FCurrentTip < static_cast<int>(FTips.size())
             ? FTips[static_cast<size_t>(FCurrentTip)]
             : std::string();
}

void TTips::NextTip() {
  SetCurrentTip(FCurrentTip + 1);
  if (OnNextTip) {
    OnNextTip(this);
  }
}

void TTips::CloseDialog() {
  if (OnCloseDialog) {
    OnCloseDialog(this);
  }
}

namespace {

bool IsLanguageCode(const std::string& code) {
  return !code.empty() && std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-';
  });
}

}  // namespace

std::vector<std::string> LoadTipsFile(const std::string& programFolder,
                                      const std::string& language) {
  const std::string name = "tips_" + language + ".txt";
  // Without dots or slashes in the code, the name cannot lead out of the program folder.
  if (IsLanguageCode(language)) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::path(programFolder) / name;
    std::ifstream in;
    if (std::filesystem::is_regular_file(file, error)) {
      in.open(file, std::ios::binary);
    }
    if (in.is_open()) {
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (!in.bad()) {
        std::vector<std::string> tips;
        for (const core::TLineSpan& line : core::SplitLineSpans(bytes)) {
          // Each line is converted on its own, so one Windows-1252 line does not change how the
          // UTF-8 lines are read.
          tips.push_back(DisplayText(std::string_view(bytes).substr(line.begin, line.length)));
        }
        return tips;
      }
    }
  }
  // Reached for a refused language code as well as for a file that is absent or fails while being
  // read.
  return {platform::tr("Not tips found, can not find file tips_") + language + ".txt"};
}

}  // namespace nelvo::panels
