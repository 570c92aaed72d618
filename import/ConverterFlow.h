#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "import/FileChooser.h"
#include "import/WrittenOutputs.h"

namespace nelvo::import {

// The two header lines of every converted program that name its maker.
inline constexpr std::array<const char*, 2> kMakerLines = {
    "; Made with NelvoDesk, the NELVO machine-control suite",
    "; (c) the NELVO developers, all rights reserved",
};

// The comment lines a converted program of the HPGL and Excellon converters
// opens with, the input named as given.
std::vector<std::string> ConverterHeader(const std::string& inFileName);

// How a run of a converter dialog ended.
enum class TRunResult {
  Saved,            // written, success lines shown
  ConverterFailed,  // the converter returned a failure
  Exception,        // the converter raised; nothing written
  Empty,            // nothing to write
  SaveFailed,       // neither the output nor its fallback could be written
};

// What the four converter dialogs share: the input and output names, the
// choice of input with the backup of an older output, and the run with its
// messages and the fallback folder. Names written come from the chosen
// paths alone. Whatever the operator does, the text a file held before a
// dialog first wrote over it stays in its .BAK, and an input is never
// written over without one.
class TConverterFlow {
public:
  using InfoLine = std::function<void(const std::string& line)>;

  // info receives the lines of the dialog's progress memo. outputs: what the
  // converter dialogs wrote so far; null for a memory of this flow's own.
  explicit TConverterFlow(InfoLine info, TWrittenOutputs* outputs = nullptr);
  TConverterFlow(const TConverterFlow&) = delete;
  TConverterFlow& operator=(const TConverterFlow&) = delete;

  const std::string& InFileName() const { return mInFileName; }
  void SetInFileName(std::string name) { mInFileName = std::move(name); }
  const std::string& OutFileName() const { return mOutFileName; }
  void SetOutFileName(std::string name) { mOutFileName = std::move(name); }
  // The input's lines as shown, and the output of the last run as shown.
  const std::vector<std::string>& InFile() const { return mInFile; }
  const std::vector<std::string>& OutFile() const { return mOutFile; }

  // At the dialog's creation: the names from the last input, its lines when
  // it exists; both names empty when it does not. An unreadable file is
  // reported with "Error on loading ". Returns whether it exists.
  bool ShowLastInput(const std::string& lastInFile);

  // Asks for the input. Cancelled: the input name becomes cancelText and
  // the result is false. Otherwise shows the file and proposes Base.CNC in
  // its folder, an older Base.CNC kept as Base.BAK. Raises
  // platform::Exception when the file cannot be read or the backup cannot
  // be made (the output name is then Base.CNC without folder).
  bool ChooseInput(FileChooser& chooser, const std::string& filter, const std::string& cancelText);
  // Proposes Base.CNC beside the input, keeping an older Base.CNC as
  // Base.BAK, but never a file that still holds a dialog's own output: its
  // .BAK keeps what it held before, so choosing the input again after a
  // run, in this opening or a later one, keeps the first backup. Raises as
  // ChooseInput does.
  void ProposeOutput();
  // Writes lines to the output name and remembers it as a dialog's own.
  // An output that is the input itself and holds no dialog's output is
  // first copied to the input's .BAK; when that cannot be made nothing is
  // written (false).
  bool WriteOutput(const std::vector<std::string>& lines);
  // Whether the file still holds what a converter dialog wrote to it.
  bool Wrote(const std::string& fileName) const;

  // A name typed into the input field is taken as a chosen one: a file that
  // can be read is shown and its output proposed, with the same backup.
  // False when the name is the one taken already. Raises as ProposeOutput
  // does.
  bool TakeTypedInput(const std::string& name);

  // Asks for the output name; nothing is moved.
  bool ChooseOutput(FileChooser& chooser, const std::string& filter);

  // One run after the options were handed over: convert() runs the
  // converter on InFileName() and output is its list, read afterwards.
  // ownLines writes a dialog's lines before the closing line, which is
  // the success line unless closingLine gives another.
  TRunResult Run(const std::function<int()>& convert, const std::vector<std::string>& output,
                 const std::function<void()>& ownLines = {}, const std::string& closingLine = {});

private:
  void info(const std::string& line) const;
  bool keepInputBeforeWrite();

  InfoLine mInfo;
  std::unique_ptr<TWrittenOutputs> mOwnOutputs;
  TWrittenOutputs* mOutputs;
  std::string mInFileName;
  std::string mOutFileName;
  std::vector<std::string> mInFile;
  std::vector<std::string> mOutFile;
};

// Base.CNC in the input's folder.
std::string ProposedOutput(const std::string& inFileName);

// The output proposed for an input: Base.CNC in the input's folder. An
// older Base.CNC becomes Base.BAK (a copy when it is the input itself; no
// backup when the input is Base.BAK; an older Base.BAK is kept while there
// is no Base.CNC to replace it). Raises "Unable to create backup file.
// Specify also output file name" when the backup fails; outFileName then
// holds Base.CNC without folder.
void ProposeOutput(const std::string& inFileName, std::string& outFileName);

}  // namespace nelvo::import
