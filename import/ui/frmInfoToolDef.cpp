#include "import/ui/frmInfoToolDef.h"

#include "import/DrillHeaderHelp.h"
#include "import/ui/HelpWindow.h"

namespace nelvo::import {

TfrmInfoToolDef::TfrmInfoToolDef(QWidget* parent) : QDialog(parent) {
  setObjectName("frmInfoToolDef");
  // The lines are literals: they show the header as it is written.
  BuildHelpWindow(*this, "Tool definition", DrillHeaderHelpLines(), QSize(560, 640));
}

}  // namespace nelvo::import
