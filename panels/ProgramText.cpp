/*
 * Holds a program listing as one byte buffer, with a span and an optional info for each row.
 * Loading reads the file in one go, splits it into spans and gives the rows their infos. The spans
 * are offsets into the buffer, so the three members have to change together.
 */
#include "panels/ProgramText.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/AnsiCodePage.h"
#include "platform/Exceptions.h"
#include "platform/Utf8.h"

namespace nelvo::panels {

namespace {

constexpr view::TColor LoadedColor = 0xFF0000;

std::string ReadWholeFile(const std::string& fileName) {
  std::error_code error;
  std::ifstream in;
  // A directory can open as a stream on Linux, so what is not a regular file is never opened and
  // ends in the error below.
  if (std::filesystem::is_regular_file(fileName, error)) {
    in.open(fileName, std::ios::binary);
  }
  if (!in.is_open()) {
    throw platform::EStreamError("Cannot open file \"" + fileName + "\": " +
                                 std::strerror(errno != 0 ? errno : ENOENT));
  }
  std::string bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    bytes.resize(static_cast<size_t>(size));
    in.read(bytes.data(), size);
  }
  if (in.bad() || (size > 0 && in.gcount() != size)) {
    throw platform::EStreamError("Cannot read file \"" + fileName + "\"");
  }
  return bytes;
}

bool IsUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const size_t at = i;
    // A genuine U+FFFD takes three bytes in UTF-8, so only a replacement reached after a single
    // byte marks the text as invalid.
    if (platform::DecodeUtf8(bytes, i) == platform::kReplacementCharacter && i == at + 1) {
      return false;
    }
  }
  return true;
}

}  // namespace

void TProgramText::Load(const std::string& fileName) {
  std::string bytes = ReadWholeFile(fileName);
  // Reading and splitting work on locals, so an exception from either leaves the old rows whole.
  std::vector<core::TLineSpan> lines = core::SplitLineSpans(bytes);
  mBytes = std::move(bytes);
  mLines = std::move(lines);
  mInfos.assign(mLines.size(), TProgramLineInfo{LoadedColor, false});
}

void TProgramText::AddText(std::string_view text) {
  // The span is taken before the append, while the buffer's size is still the new row's start:
  // "G0" added to 10 bytes gets begin 10, length 2.
  mLines.push_back({mBytes.size(), text.size()});
  mBytes.append(text);
  mInfos.emplace_back(TProgramLineInfo{0, false});
}

void TProgramText::DeleteObjects() {
  for (auto& info : mInfos) {
    info.reset();
  }
}

std::string_view TProgramText::Text(size_t row) const {
  const core::TLineSpan& line = mLines.at(row);
  return std::string_view(mBytes).substr(line.begin, line.length);
}

// A row past the end and a row whose info was dropped both give null, whereas Text raises for a
// row out of range.
TProgramLineInfo* TProgramText::Info(size_t row) {
  return row < mInfos.size() && mInfos[row] ? &*mInfos[row] : nullptr;
}

const TProgramLineInfo* TProgramText::Info(size_t row) const {
  return row < mInfos.size() && mInfos[row] ? &*mInfos[row] : nullptr;
}

std::string DisplayText(std::string_view bytes) {
  return IsUtf8(bytes) ? std::string(bytes) : platform::AnsiToUtf8(bytes);
}

}  // namespace nelvo::panels
