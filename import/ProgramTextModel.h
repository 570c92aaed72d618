#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "import/FileChooser.h"

namespace nelvo::import {

// File filter and title of the editor's save dialog.
inline constexpr const char* kProgramSaveFilter = "Text file|*.txt|Cnc-file|*.cnc";
inline constexpr const char* kProgramSaveTitle = "Save file as";
inline constexpr const char* kProgramDefaultSuffix = ".txt";

// How the bytes of a program file are shown: UTF-8 when they are valid
// UTF-8, else as Windows-1252, which takes every byte.
enum class TTextEncoding { Utf8, Windows1252 };

// What the program text editor shows and does, without a window: the file's
// name and caption, its lines with the modified flag, the status panel, and
// the open, save, numbering and comma commands. A file is saved in the
// encoding and with the line ends it was read with, through a temporary
// file, so a failed save never leaves half a program. While the numbering
// runs the text is read-only, the commands are refused and a close waits
// for its end.
class TProgramTextModel {
public:
  // Yes (true) or No to a question with its caption.
  using Question = std::function<bool(const std::string& text, const std::string& caption)>;

  explicit TProgramTextModel(Question question = {});

  void SetQuestion(Question question) { mQuestion = std::move(question); }

  const std::string& FileName() const { return mFileName; }
  const std::string& Caption() const { return mCaption; }
  const std::vector<std::string>& Lines() const { return mLines; }
  // The lines joined by LF, as the memo shows them.
  std::string Text() const;
  // The operator's edit of the memo; refused (false) while numbering.
  bool SetText(std::string_view text);
  bool Modified() const { return mModified; }
  void SetModified(bool modified) { mModified = modified; }
  const std::string& Status() const { return mStatus; }
  TTextEncoding Encoding() const { return mEncoding; }
  // True while the numbering runs: text read-only, commands disabled.
  bool Numbering() const { return mNumbering; }
  bool CommandsEnabled() const { return !mNumbering; }

  // Shows file f. A file that cannot be read is reported ("Exception
  // message = " + the error) and leaves text, name and caption as they were.
  bool OpenFile(const std::string& f);
  // Writes the text to fileName; on success the name and caption follow
  // it. A failure is reported and changes nothing.
  bool SaveFile(const std::string& fileName);

  // The commands of the menus and the toolbar.
  void Open(FileChooser& chooser);
  void Save();
  void SaveAs(FileChooser& chooser);
  // True when the window may close now; during the numbering the close is
  // kept for its end (TakeClosePending).
  bool Close();
  bool TakeClosePending();
  // pump runs whenever the numbering lets the window handle its messages.
  void CreateProgramNumbers(const std::function<void()>& pump = {});
  void ClearProgramNumbers();
  // Decimal commas to points in every line, comments too.
  int ReplaceCommas();
  // Starts the viewer from the program's own folder, without arguments,
  // when it is an executable file there. Failures are not reported.
  bool StartViewer() const;

private:
  bool ask(const std::string& text, const std::string& caption) const;
  // SaveFile that also marks the text unchanged when it succeeds.
  bool saveText(const std::string& fileName);
  void setFile(const std::string& fileName);

  Question mQuestion;
  std::string mFileName;
  std::string mCaption;
  std::vector<std::string> mLines;
  std::string mStatus;
  TTextEncoding mEncoding = TTextEncoding::Utf8;
  std::string mLineEnd = "\n";
  bool mFinalLineEnd = true;
  bool mModified = false;
  bool mNumbering = false;
  bool mClosePending = false;
};

}  // namespace nelvo::import
