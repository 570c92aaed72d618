/*
 * Shows the firmware, hardware and driver versions of the pendant in a small dialog whose title
 * doubles as a link. Refresh fills the labels from a borrowed driver, first in the constructor,
 * when none is set yet, and again on showing. The title is a plain QLabel, so an event filter
 * supplies its hover colours and double click.
 */
#include "machine/pendant/ui/HandwheelAbout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "machine/controller/ui/FormWidgets.h"
#include "machine/controller/ui/HardwarePicture.h"
#include "machine/pendant/HandWheelDriver.h"
#include "panels/WebAddress.h"

namespace nelvo::machine {
namespace {

using ui::Q;
using ui::Tr;

// Replaces the label's whole style sheet, so weight and size are repeated along with the colour.
void TitleColor(QLabel* title, const char* color) {
  title->setStyleSheet(QString("color: %1; font-weight: bold; font-size: 16pt;").arg(color));
}

}  // namespace

TfrmHandwheelAbout::TfrmHandwheelAbout(QWidget* parent)
    : QDialog(parent), mOpenWeb([] { panels::OpenWebAddress(panels::kNelvoWebUrl); }) {
  setWindowTitle(Tr("About NELVO Handwheel"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  auto* outer = new QHBoxLayout(this);
  Image1 = new ui::THardwarePicture(ui::THardwarePicture::TKind::Pendant, this);
  Image1->setMinimumSize(96, 128);
  outer->addWidget(Image1, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout;
  outer->addLayout(layout);
  lblTitle = new QLabel("NELVO HANDWHEEL", this);
  TitleColor(lblTitle, "blue");
  lblTitle->installEventFilter(this);
  layout->addWidget(lblTitle);
  lblFirmware = new QLabel(this);
  lblHardware = new QLabel(this);
  lblDriver = new QLabel(this);
  for (QLabel* label : {lblFirmware, lblHardware, lblDriver}) {
    layout->addWidget(label);
  }
  auto* close = new QPushButton(Tr("Close"), this);
  connect(close, &QPushButton::clicked, this, [this] { accept(); });
  layout->addWidget(close, 0, Qt::AlignRight);
  outer->setSizeConstraint(QLayout::SetFixedSize);  // a dialog border
  Refresh();
}

void TfrmHandwheelAbout::Refresh() {
  const QString unknown = Tr("unknown");
  QString firmware = unknown;
  QString hardware = unknown;
  QString driver = unknown;
  // Without a driver the three texts stay "unknown"; without a connection just the driver's own
  // version is filled in.
  if (mHWD) {
    if (mHWD->Connected()) {
      // The firmware is requested only while the held text is empty; if it stays empty, the label
      // shows a blank, not "unknown".
      if (mHWD->FirmwareVersion().empty()) {
        mHWD->GetFirmwareVersion();
      }
      firmware = Q(mHWD->FirmwareVersion());
      hardware = Q(mHWD->HardwareVersion());
    }
    driver = Q(mHWD->Driverversion());
  }
  lblFirmware->setText(Tr("Firmware version: ") + firmware);
  lblHardware->setText(Tr("Hardware version: ") + hardware);
  lblDriver->setText(Tr("Handwheel driver version: ") + driver);
}

// SetHWD can be called only after construction, so the constructor's labels are out of date by
// now.
void TfrmHandwheelAbout::showEvent(QShowEvent* event) {
  Refresh();
  QDialog::showEvent(event);
}

bool TfrmHandwheelAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblTitle) {
    if (event->type() == QEvent::Enter) {
      TitleColor(lblTitle, "purple");
    } else if (event->type() == QEvent::Leave) {
      TitleColor(lblTitle, "blue");
    } else if (event->type() == QEvent::MouseButtonDblClick && mOpenWeb) {
      mOpenWeb();
    }
  }
  // Title events are passed on, not consumed, so the label still handles them itself.
  return QDialog::eventFilter(watched, event);
}

}  // namespace nelvo::machine
