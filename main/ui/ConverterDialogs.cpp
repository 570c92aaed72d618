/*
 * Runs the import dialogs modally and turns what the user left in them into a TConverterResult for
 * ConverterCommands. One template serves the four dialog types, and a shared record of written
 * outputs is passed into each run.
 */
#include "main/ui/ConverterDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <memory>

#include "import/ui/frmDOZ.h"
#include "import/ui/frmHTC.h"
#include "import/ui/frmISEL.h"
#include "import/ui/frmTransformGCode.h"
#include "main/ConverterCommands.h"

namespace nelvo::main {

namespace {

template <typename Dialog>
TConverterResult runModal(import::TWrittenOutputs& outputs) {
  Dialog dialog(nullptr, nullptr, &outputs);
  TConverterResult result;
  result.accepted = dialog.exec() == QDialog::Accepted;
  // The widgets are read after exec returns, while the dialog still exists. The name is filled in
  // after a cancel too, so a caller has to look at accepted first.
  result.outFileName = dialog.meOutfilename()->text().toStdString();
  if constexpr (std::is_same_v<Dialog, import::TfrmDOZ>) {
    result.loadToolFile = dialog.chkLoadToolFileAfterConversion()->isChecked();
  }
  return result;
}

}  // namespace

void RegisterConverterDialogs(ConverterCommands& commands) {
  // Held by the registered commands, so it lives as long as they do.
  const auto outputs = std::make_shared<import::TWrittenOutputs>();
  const auto run = [&outputs](TConverterResult (*modal)(import::TWrittenOutputs&)) {
    return [modal, outputs] { return modal(*outputs); };
  };
  commands.Register("mnuImportDrillFileClick", run(runModal<import::TfrmDOZ>));
  commands.Register("GClick", run(runModal<import::TfrmHTC>));
  commands.Register("ImportISELfileClick", run(runModal<import::TfrmISEL>));
  commands.Register("mnuTransformClick", run(runModal<import::TfrmTransformGCode>));
}

}  // namespace nelvo::main
