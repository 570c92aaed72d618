#include "main/ui/ConverterDialogs.h"

#include <QCheckBox>
#include <QLineEdit>

#include "import/ui/frmDOZ.h"
#include "import/ui/frmHTC.h"
#include "import/ui/frmISEL.h"
#include "import/ui/frmTransformGCode.h"
#include "main/ConverterCommands.h"

namespace nelvo::main {

namespace {

template <typename Dialog>
TConverterResult runModal() {
  Dialog dialog;
  TConverterResult result;
  result.accepted = dialog.exec() == QDialog::Accepted;
  result.outFileName = dialog.meOutfilename()->text().toStdString();
  if constexpr (std::is_same_v<Dialog, import::TfrmDOZ>) {
    result.loadToolFile = dialog.chkLoadToolFileAfterConversion()->isChecked();
  }
  return result;
}

}  // namespace

void RegisterConverterDialogs(ConverterCommands& commands) {
  commands.Register("mnuImportDrillFileClick", runModal<import::TfrmDOZ>);
  commands.Register("GClick", runModal<import::TfrmHTC>);
  commands.Register("ImportISELfileClick", runModal<import::TfrmISEL>);
  commands.Register("mnuTransformClick", runModal<import::TfrmTransformGCode>);
}

}  // namespace nelvo::main
