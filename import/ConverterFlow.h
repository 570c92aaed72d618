#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "import/FileChooser.h"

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
// paths alone.
class TConverterFlow {
public:
  using InfoLine = std::function<void(const std::string& line)>;

  // info receives the lines of the dialog's progress memo.
  explicit TConverterFlow(InfoLine info);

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
  // Base.BAK: once per input, and never a file this flow wrote itself, so
  // choosing the input again after a run keeps the first backup. Raises as
  // ChooseInput does.
  void ProposeOutput();
  // Writes lines to the output name and remembers it as this flow's own.
  bool WriteOutput(const std::vector<std::string>& lines);
  // Whether this flow wrote the file.
  bool Wrote(const std::string& fileName) const;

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

  InfoLine mInfo;
  std::string mInFileName;
  std::string mOutFileName;
  std::vector<std::string> mInFile;
  std::vector<std::string> mOutFile;
  std::vector<std::string> mBackedUp;  // inputs whose older output was kept
  std::vector<std::string> mWritten;   // outputs this flow wrote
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
