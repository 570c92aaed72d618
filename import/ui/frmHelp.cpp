#include "import/ui/frmHelp.h"

#include "import/ui/HelpWindow.h"
#include "platform/Translate.h"

namespace nelvo::import {

TfrmHelp::TfrmHelp(QWidget* parent) : QDialog(parent) {
  setObjectName("frmHelp");
  BuildHelpWindow(
      *this, "Excellon to G-Code-converter help",
      {platform::tr("Excellon to G-Code Converter help"), "", "",
       platform::tr("Examples for data format specifications:"),
       platform::tr("Assumption: Data format 2:3,  e.g. 12,345"), "",
       platform::tr("Trailing zeroes supressed:"),
       platform::tr("X-1230   =>   Output: G01 X-12.300"), "",
       platform::tr("Leading zeroes supressed:"), platform::tr("X-1230  =>  Output: G01 X-1.230")},
      QSize(640, 587));
}

}  // namespace nelvo::import
