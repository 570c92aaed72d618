/*
 * Fills an about box from the program's version data and lays it out as a picture column beside a
 * column of texts. The firmware and hardware labels start with placeholder texts and are public,
 * so their owner can overwrite them. Both link labels run the same action, which opens the web
 * address through the process starter given to the constructor.
 */
#include "panels/ui/dlgInfo.h"

#include <QGridLayout>

#include "panels/FileVersionInfo.h"
#include "panels/ui/DialogTr.h"

namespace nelvo::panels {

// The label belongs to parent, which deletes it. Its size is fixed, so a layout cannot stretch the
// picture.
QLabel* MakeProductPicture(const QString& text, QWidget* parent, QSize size) {
  auto* picture = new QLabel(text, parent);
  picture->setAlignment(Qt::AlignCenter);
  picture->setFixedSize(size);
  picture->setStyleSheet(
      "QLabel { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1c3f6e, "
      "stop:1 #6d9ed6); color: white; font-weight: bold; border: 1px solid #102040; }");
  return picture;
}

TdlgInfo::TdlgInfo(QWidget* parent, ProcessStarter start)
    : QDialog(parent),
      Image1(MakeProductPicture("NELVO CNC", this, QSize(140, 140))),
      lblProgramName(new TLinkLabel(QString::fromStdString(ReadProductName()), this)),
      lblVersion(new QLabel(DTr("Software version: ") +
                                QString::fromStdString(ReadApplicationVersion()),
                            this)),
      lblDescription(new QLabel(DTr("Program for controlling CNC machines"), this)),
      lblFirmwareName(new QLabel(DTr("Controller:"), this)),
      lblFirmwareVersion(new QLabel(DTr("Firmware information not available"), this)),
      lblCompilation(new QLabel(DTr("Firmware not available"), this)),
      lblHardwareVersion(new QLabel(DTr("Hardware version:"), this)),
      lblCpuName(new QLabel(DTr("CPU name:"), this)),
      Label6(new TLinkLabel(QString::fromUtf8(kNelvoWebUrl), this, false)),
      Button1(new QPushButton(DTr("Close"), this)) {
  setWindowTitle(DTr("Information about Nelvo"));
  QFont big = lblProgramName->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  lblProgramName->setFont(big);
  auto* grid = new QGridLayout(this);
  // Nine rows are spanned because eight labels and the warranty text stand beside the picture; the
  // link and the button follow in rows 9 and 10. Adding a label means raising the span.
  grid->addWidget(Image1, 0, 0, 9, 1, Qt::AlignTop);
  int row = 0;
  // The element type is spelled out because the list mixes TLinkLabel and QLabel pointers, from
  // which no common type is deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{
           lblProgramName, lblVersion, lblDescription, lblFirmwareName, lblFirmwareVersion,
           lblCompilation, lblHardwareVersion, lblCpuName}) {
    grid->addWidget(w, row++, 1);
  }
  auto* warranty = new QLabel(
      DTr("Please read the warranty conditions in Readme.txt in the application directory"), this);
  warranty->setWordWrap(true);
  grid->addWidget(warranty, row++, 1);
  grid->addWidget(Label6, row++, 1);
  grid->addWidget(Button1, row, 1, Qt::AlignRight);
  // start is captured by value, since the constructor's parameter is gone by the time a link is
  // clicked.
  const auto open = [start] { OpenWebAddress(kNelvoWebUrl, start); };
  lblProgramName->OnClick = open;
  Label6->OnClick = open;
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace nelvo::panels
