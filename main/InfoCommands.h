#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/DocumentOpener.h"

namespace nelvo::main {

// The Info menu's documentation and update commands, without the windows:
// what the main window opens, says and asks, in its order.
class InfoCommands {
public:
  struct Links {
    // The program folder with its trailing separator.
    std::string programFolder;
    platform::DocumentOpener opener;
    std::function<bool()> connected = {};
    // The documentation window (header, second line), shown modally.
    std::function<void(const std::string&, const std::string&)> showCallWeb = {};
    // The information box without its button: lines appended, not blocking.
    std::function<void(const std::vector<std::string>&)> appendInformation = {};
    // The updater, shown without blocking, its event bound to the notice.
    std::function<void()> showUpdater = {};
    // The update notice: "Execute setup" chosen (true) or "Close".
    std::function<bool(const std::vector<std::string>&)> askExecuteSetup = {};
    std::function<void()> runInstallation = {};
    // A line for the main window's memo.
    std::function<void(const std::string&)> memo = {};
  };

  explicit InfoCommands(Links links) : links_(std::move(links)) {}

  std::string DocumentationFolder() const { return links_.programFolder + "Documentation/"; }
  std::string GandMCodeDocument() const { return DocumentationFolder() + "TN007_Doku_G_Codes.pdf"; }

  void mnuViewGandMCodeClick();
  // After the open dialog: the chosen file, none when cancelled. A failure
  // of the folder command is not reported; the files command says so.
  void mnuManualClick(const std::optional<std::string>& chosen);
  void mnuShowDocumenationClick(const std::optional<std::string>& chosen);
  void mnuCheckForProgramUpdatesClick();
  void InformAboutUpdate();
  // The memo names a document the desktop could not open: refused at once,
  // or when its opener gave up later (no viewer for the kind).
  void DocumentNotOpened(const std::string& path);

private:
  // Opens path; a refusal is reported in the memo.
  bool open(const std::string& path);

  Links links_;
};

}  // namespace nelvo::main
