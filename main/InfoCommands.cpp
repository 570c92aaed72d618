/*
 * Carries out the Info menu's commands through the slots in links_, without touching a window
 * itself. Documents go through open, which asks the desktop and puts a refusal in the memo; the
 * caller then decides whether to show the documentation window too. The update commands take their
 * course from whether a board is connected.
 */
#include "main/InfoCommands.h"

#include "main/MainActions.h"
#include "platform/Translate.h"

namespace nelvo::main {

void InfoCommands::mnuViewGandMCodeClick() {
  if (!open(GandMCodeDocument())) {
    Invoke(links_.showCallWeb, platform::tr("Can not find documentation of G-Codes"),
           platform::tr("please download documentation here"));
  }
}

void InfoCommands::mnuManualClick(const std::optional<std::string>& chosen) {
  if (chosen) {
    open(*chosen);
  }
}

void InfoCommands::mnuShowDocumenationClick(const std::optional<std::string>& chosen) {
  // A cancelled dialog stops at the first test, so it does not count as a document that failed to
  // open.
  if (chosen && !open(*chosen)) {
    Invoke(links_.showCallWeb, platform::tr("Can not opden documentaion"), std::string());
  }
}

bool InfoCommands::open(const std::string& path) {
  const bool opened = links_.opener.Open(path);
  if (!opened) {
    DocumentNotOpened(path);
  }
  return opened;
}

void InfoCommands::DocumentNotOpened(const std::string& path) {
  Invoke(links_.memo, platform::tr("The desktop could not open the document ") + path);
}

void InfoCommands::mnuCheckForProgramUpdatesClick() {
  // An empty connected slot counts as not connected, so the updater is shown.
  if (!(links_.connected && links_.connected())) {
    Invoke(links_.showUpdater);
    return;
  }
  Invoke(links_.appendInformation,
         std::vector<std::string>{"", platform::tr("Please stop current running program"),
                                  platform::tr("and disconnect from"),
                                  platform::tr("NELVO CNC controller"),
                                  platform::tr("before running program update check")});
}

void InfoCommands::InformAboutUpdate() {
  // An update is installed only while no board is connected.
  if (links_.connected && links_.connected()) {
    return;
  }
  const std::vector<std::string> lines{"", platform::tr("A new program update has been downloaded"),
                                       platform::tr("and is ready for execution")};
  // Without a question slot the answer counts as "Close", and nothing is installed.
  if (links_.askExecuteSetup && links_.askExecuteSetup(lines)) {
    Invoke(links_.runInstallation);
  }
}

}  // namespace nelvo::main
