#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace nelvo::main {

// What a converter dialog left when its modal run ended.
struct TConverterResult {
  bool accepted = false;
  std::string outFileName;
  // The drill importer's "load the tool file after conversion" check.
  bool loadToolFile = false;
};

// The converter commands (the importers and the G-code transformer): one
// procedure runs whichever dialog is registered under a command, then loads
// its output as the current program when the operator asked for it.
class ConverterCommands {
public:
  // Runs the dialog modally and releases it, whatever its result.
  using Dialog = std::function<TConverterResult()>;

  struct Links {
    std::function<bool()> readyForFileOpen;
    std::function<void()> disableCursor;
    std::function<void()> enableCursor;
    std::function<bool(const std::string&)> fileExists;
    // Makes file the tool table's file and reads the table from it.
    std::function<void(const std::string&)> loadToolTable;
    // Loads the program; the window zooms and resets the stopwatch itself.
    std::function<int32_t(const std::string&)> openFile;
  };

  explicit ConverterCommands(Links links);

  void Register(const std::string& command, Dialog dialog);
  bool Has(const std::string& command) const { return dialogs_.count(command) != 0; }
  // The command's whole run; nothing while a file may not be opened.
  void Run(const std::string& command);

  // outFileName with its extension replaced by "_ToolList.txt".
  static std::string ToolListFileOf(const std::string& outFileName);

private:
  Links links_;
  std::map<std::string, Dialog> dialogs_;
};

}  // namespace nelvo::main
