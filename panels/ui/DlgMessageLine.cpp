/*
 * Shows a short message on top of other windows and closes it by itself after a given time. ShowMs
 * starts the timer, the timeout closes the window, and hiding it in any way stops the timer.
 */
#include "panels/ui/DlgMessageLine.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "panels/ui/WindowPlacement.h"

namespace nelvo::panels {

TdlgMessageLine::TdlgMessageLine(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName("dlgMessageLine");
  setWindowTitle(Tr("Message"));
  setFixedSize(295, 176);
  MessageWin = new QFrame(this);
  MessageWin->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  MessageWin->setGeometry(12, 12, 271, 112);
  // The panel takes no input; disabling it would also grey the message.
  MessageWin->setAttribute(Qt::WA_TransparentForMouseEvents);
  MessageWin->setFocusPolicy(Qt::NoFocus);
  auto* inner = new QVBoxLayout(MessageWin);
  MessageLine = new QLabel(Tr("place message"), MessageWin);
  MessageLine->setAlignment(Qt::AlignCenter);
  MessageLine->setWordWrap(true);
  inner->addWidget(MessageLine);
  btnProceed = new QPushButton(Tr("proceed"), this);
  btnProceed->setGeometry(98, 136, 100, 28);
  connect(btnProceed, &QPushButton::clicked, this, [this] { btnProceedClick(); });
  Timer1 = new QTimer(this);
  // One timeout per start, so the window is not closed repeatedly.
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, [this] {
    Timer1->stop();
    close();
  });
  CenterOnScreen(*this);
}

void TdlgMessageLine::ShowMs(int delayMs) {
  Timer1->setInterval(delayMs);
  // Starting a running timer begins the full delay again, so a second ShowMs extends the display.
  Timer1->start();
  show();
}

void TdlgMessageLine::hideEvent(QHideEvent* event) {
  // Without this an old timeout could close a later showing: hidden 2 s into a 5 s delay and shown
  // again at once, the window would vanish after 3 s.
  Timer1->stop();
  QDialog::hideEvent(event);
}

}  // namespace nelvo::panels
