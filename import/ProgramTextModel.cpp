/*
 * Holds a program's text as separate lines without their line ends and carries it between disk,
 * editor and numbering run. Reading turns the bytes into UTF-8 lines and remembers the encoding,
 * the line end and whether the last line was terminated; saving applies the same three facts in
 * reverse. The numbering flag is the shared guard: while it is set, calls that would replace or
 * store the text return early, and a close is only noted for later. The modified flag decides
 * whether leaving the text raises a question.
 */
#include "import/ProgramTextModel.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#include "core/Convert.h"
#include "import/ProgramTextEdits.h"
#include "platform/AnsiCodePage.h"
#include "platform/ErrorReport.h"
#include "platform/NativePath.h"
#include "platform/Process.h"
#include "platform/ReplaceFile.h"
#include "platform/Translate.h"
#include "platform/Utf8.h"

namespace nelvo::import {

namespace {

constexpr const char* kViewerName = "Plendor";

// The decoder yields the replacement character for malformed bytes, but a file may also hold that
// character itself, stored as EF BF BD. Comparing the source bytes keeps such a file UTF-8.
bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const size_t start = i;
    if (platform::DecodeUtf8(bytes, i) == platform::kReplacementCharacter &&
        bytes.substr(start, 3) != "\xEF\xBF\xBD") {
      return false;
    }
  }
  return true;
}

// n line feeds give n + 1 lines: "a\nb\n" gives "a", "b" and "", and empty text gives one empty
// line. Decode therefore drops a final line feed first, and SetText handles empty text itself.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) {
      return lines;
    }
    start = end + 1;
  }
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view lineEnd) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      text += lineEnd;
    }
    text += lines[i];
  }
  return text;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement is not scanned again.
  for (size_t pos = text.find(from); pos != std::string::npos;
       pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
}

// A program file's text as the editor shows it, and how it was stored.
struct TDecodedText {
  std::vector<std::string> lines;
  TTextEncoding encoding = TTextEncoding::Utf8;
  std::string lineEnd = "\n";
  bool finalLineEnd = true;
};

TDecodedText Decode(std::string bytes) {
  TDecodedText decoded;
  if (!IsValidUtf8(bytes)) {
    decoded.encoding = TTextEncoding::Windows1252;
    bytes = platform::AnsiToUtf8(bytes);
  }
  // The first line end decides for the whole file: "A\r\nB\nC" is saved with CRLF throughout. When
  // the first is a bare LF, later CRs stay as part of their lines.
  const size_t firstEnd = bytes.find('\n');
  if (firstEnd != std::string::npos && firstEnd > 0 && bytes[firstEnd - 1] == '\r') {
    decoded.lineEnd = "\r\n";
    ReplaceAll(bytes, "\r\n", "\n");
  }
  if (bytes.empty()) {
    return decoded;
  }
  decoded.finalLineEnd = bytes.back() == '\n';
  // Only one LF goes: a file of just "\n" becomes one empty line and is saved as "\n" again, while
  // an empty file has no lines and stays empty.
  if (decoded.finalLineEnd) {
    bytes.pop_back();
  }
  decoded.lines = SplitLines(bytes);
  return decoded;
}

std::optional<std::string> ReadBytes(const std::string& fileName, std::string& error) {
  std::error_code code;
  // On Linux a directory can be opened as a stream and fails only when read, so it is turned away
  // first with its own error text.
  if (std::filesystem::is_directory(fileName, code)) {
    error = "Cannot open file \"" + fileName + "\": " + std::strerror(EISDIR);
    return std::nullopt;
  }
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    error = "Cannot open file \"" + fileName + "\": " + std::strerror(errno);
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "Cannot read file \"" + fileName + "\"";
    return std::nullopt;
  }
  return bytes;
}

void ReportException(const std::string& text) {
  platform::ReportError(platform::tr("Exception message = ") + text);
}

}  // namespace

TProgramTextModel::TProgramTextModel(Question question)
    : mQuestion(std::move(question)), mCaption(platform::tr("Cnc-File view")) {}

bool TProgramTextModel::ask(const std::string& text, const std::string& caption) const {
  // Without a question function the answer is No, so nothing is saved unasked.
  return mQuestion && mQuestion(platform::tr(text), platform::tr(caption));
}

std::string TProgramTextModel::Text() const {
  return JoinLines(mLines, "\n");
}

bool TProgramTextModel::SetText(std::string_view text) {
  if (mNumbering) {
    return false;
  }
  mLines = text.empty() ? std::vector<std::string>{} : SplitLines(text);
  mModified = true;
  return true;
}

void TProgramTextModel::setFile(const std::string& fileName) {
  mFileName = fileName;
  mCaption = platform::tr("File: ") + fileName;
}

bool TProgramTextModel::OpenFile(const std::string& f) {
  if (mNumbering) {
    return false;
  }
  std::string error;
  std::optional<std::string> bytes = ReadBytes(f, error);
  if (!bytes) {
    ReportException(error);
    return false;
  }
  TDecodedText decoded = Decode(std::move(*bytes));
  mLines = std::move(decoded.lines);
  mEncoding = decoded.encoding;
  mLineEnd = decoded.lineEnd;
  mFinalLineEnd = decoded.finalLineEnd;
  mModified = false;
  setFile(f);
  return true;
}

// The modified flag is left alone here; saveText clears it after a success.
bool TProgramTextModel::SaveFile(const std::string& fileName) {
  if (mNumbering) {
    return false;
  }
  std::string bytes = JoinLines(mLines, mLineEnd);
  if (!mLines.empty() && mFinalLineEnd) {
    bytes += mLineEnd;
  }
  if (mEncoding == TTextEncoding::Windows1252) {
    bytes = platform::Utf8ToAnsi(bytes);
  }
  // A text that was never opened or saved has no name; it fails here as ENOENT without reaching
  // ReplaceFile.
  const int error = fileName.empty() ? ENOENT : platform::ReplaceFile(fileName, bytes);
  if (error != 0) {
    ReportException("Cannot create file \"" + fileName + "\": " + std::strerror(error));
    return false;
  }
  setFile(fileName);
  return true;
}

void TProgramTextModel::Open(FileChooser& chooser) {
  if (mNumbering) {
    return;
  }
  if (mModified && ask("program has been changed - Save?", "Info")) {
    Save();
  }
  if (const std::optional<std::string> chosen = chooser.ChooseOpen("")) {
    OpenFile(*chosen);
  }
}

bool TProgramTextModel::saveText(const std::string& fileName) {
  // A failed save keeps the flag, so the close still asks.
  if (!SaveFile(fileName)) {
    return false;
  }
  mModified = false;
  return true;
}

void TProgramTextModel::Save() {
  if (mModified) {
    saveText(mFileName);
  }
}

void TProgramTextModel::SaveAs(FileChooser& chooser) {
  if (mNumbering) {
    return;
  }
  const std::optional<std::string> chosen = chooser.ChooseSave(kProgramSaveFilter);
  if (!chosen) {
    return;
  }
  std::error_code error;
  if (std::filesystem::exists(*chosen, error) &&
      !ask("File already exists, shall it be overswritten?", "File already exists")) {
    return;
  }
  // A text saved under another name counts as unchanged, so a close does
  // not ask to save it once more.
  saveText(*chosen);
}

bool TProgramTextModel::Close() {
  if (mNumbering) {
    mClosePending = true;
    return false;
  }
  if (mModified && ask("Program has been changed - Save?", "Info")) {
    Save();
  }
  return true;
}

bool TProgramTextModel::TakeClosePending() {
  // Reading clears the request, so a close refused during the numbering is handed out once.
  return std::exchange(mClosePending, false);
}

void TProgramTextModel::CreateProgramNumbers(const std::function<void()>& pump) {
  if (mNumbering) {
    return;
  }
  mStatus.clear();
  // Set before the loop because pump can let window messages call back into this model. The run
  // works on a copy, so until it ends Text() still gives the unnumbered lines.
  mNumbering = true;
  TProgramNumbering numbering(mLines);
  while (!numbering.Done()) {
    if (std::optional<std::string> status = numbering.NumberNext()) {
      mStatus = std::move(*status);
      if (pump) {
        pump();
      }
    }
  }
  mLines = numbering.TakeLines();
  mNumbering = false;
  mStatus = platform::tr("ready");
  mModified = true;
}

void TProgramTextModel::ClearProgramNumbers() {
  // Empty text stays unmodified; otherwise the flag is set even when no line lost a number.
  if (mNumbering || mLines.empty()) {
    return;
  }
  import::ClearProgramNumbers(mLines);
  mModified = true;
}

int TProgramTextModel::ReplaceCommas() {
  if (mNumbering) {
    return 0;
  }
  const std::string before = Text();
  const int result = core::ReplaceCommas(&mLines);
  // The operator must not lose this edit by closing without a question.
  if (Text() != before) {
    mModified = true;
  }
  return result;
}

bool TProgramTextModel::StartViewer() const {
  const std::string dir = platform::ExecutableDir();
  if (dir.empty()) {
    return false;
  }
  // Joined without a separator, so the folder must come with its trailing slash.
  const std::string program = dir + kViewerName;
  std::error_code error;
  // A folder can also pass the X_OK test, hence the check for a regular file.
  if (!std::filesystem::is_regular_file(program, error) || ::access(program.c_str(), X_OK) != 0) {
    return false;
  }
  platform::ProcessOptions options;
  options.Program = program;
  options.WorkingDir = dir;
  return platform::StartProcess(options).Started();
}

}  // namespace nelvo::import
