/*
 * Shows a notice with two framed labels, of which lblProgramName is a link: a double click on it
 * opens the web address through the given process starter. The constructor leaves both labels
 * without text. The event filter colours the link purple when it gains the focus and blue when it
 * loses it.
 */
#include "panels/ui/frmCallWeb.h"

#include <QEvent>
#include <QVBoxLayout>

#include "panels/ui/DialogTr.h"

namespace nelvo::panels {

TfrmCallWeb::TfrmCallWeb(QWidget* parent, ProcessStarter start)
    : QDialog(parent),
      lblHeader(new QLabel(this)),
      lblProgramName(new TLinkLabel(QString(), this, false)),
      Button1(new QPushButton(DTr("Close"), this)) {
  setWindowTitle(DTr("NELVO information"));
  auto* column = new QVBoxLayout(this);
  for (QLabel* panel : {static_cast<QLabel*>(lblHeader), static_cast<QLabel*>(lblProgramName)}) {
    panel->setFrameShape(QFrame::Panel);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumHeight(32);
    column->addWidget(panel);
  }
  column->addWidget(new QLabel(DTr("and execute setup"), this), 0, Qt::AlignCenter);
  column->addWidget(Button1, 0, Qt::AlignRight);
  // A label takes no focus by default, so without this policy the filter would get no focus events
  // to colour the link by.
  lblProgramName->setFocusPolicy(Qt::StrongFocus);
  lblProgramName->installEventFilter(this);
  lblProgramName->OnDoubleClick = [start] { OpenWebAddress(kNelvoWebUrl, start); };
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfrmCallWeb::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblProgramName) {
    if (event->type() == QEvent::FocusIn) {
      lblProgramName->SetTextColour(QColor(0x80, 0, 0x80));
    } else if (event->type() == QEvent::FocusOut) {
      lblProgramName->SetTextColour(Qt::blue);
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace nelvo::panels
