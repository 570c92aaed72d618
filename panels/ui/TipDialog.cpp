/*
 * Builds the tip window and paints its card, but connects no signals: the buttons do nothing until
 * the code that opens the window wires them. The child widgets are public for that purpose and
 * belong to the dialog.
 */
#include "panels/ui/TipDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "panels/ui/WindowPlacement.h"

namespace nelvo::panels {

void TTipPaintBox::SetIcon(const QImage& icon) {
  mIcon = icon;
  update();
}

void TTipPaintBox::paintEvent(QPaintEvent* /*event*/) {
  // Drawn off screen first and copied in one go, so the card never flickers.
  QImage card(size(), QImage::Format_RGB32);
  card.fill(Qt::white);
  {
    // The inner block ends this painter before the card is copied to the widget.
    QPainter p(&card);
    p.setPen(Qt::black);
    // The last visible pixel is one less than the size: a width of 338 puts the right edge at 337.
    const int w = width() - 1;
    const int h = height() - 1;
    p.drawLine(0, 0, w, 0);
    p.drawLine(w, 0, w, h);
    p.drawLine(w, h, 0, h);
    p.drawLine(0, h, 0, 0);
    p.drawImage(8, 8, mIcon);
    QFont font = p.font();
    font.setBold(true);
    p.setFont(font);
    // Text is placed by its baseline, so adding the ascent puts its top at 16.
    p.drawText(QPoint(48, 16 + p.fontMetrics().ascent()), Tr("Did you know..."));
  }
  QPainter(this).drawImage(0, 0, card);
}

// CustomizeWindowHint drops the default title bar buttons, and WindowTitleHint brings back the
// title alone.
TTipDialog::TTipDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
  setObjectName("TDailyTip");
  setWindowTitle(Tr("Tip of the Day"));
  setFixedSize(370, 231);
  auto* bevel = new QFrame(this);
  bevel->setObjectName("Bevel");
  bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  bevel->setGeometry(8, 8, 354, 185);
  PaintBox = new TTipPaintBox(this);
  PaintBox->setObjectName("PaintBox");
  PaintBox->setGeometry(16, 16, 338, 169);
  // Created after the paint box under the same parent, so it lies on top of the card; its white
  // background blends in.
  TipLabel = new QLabel(this);
  TipLabel->setObjectName("TipLabel");
  TipLabel->setGeometry(24, 72, 322, 105);
  TipLabel->setWordWrap(true);
  // A tip containing angle brackets is shown as written, not read as markup.
  TipLabel->setTextFormat(Qt::PlainText);
  TipLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  TipLabel->setAutoFillBackground(true);
  QPalette palette = TipLabel->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::black);
  TipLabel->setPalette(palette);
  CheckBox = new QCheckBox(Tr("&Show Tips on Startup"), this);
  CheckBox->setObjectName("CheckBox");
  CheckBox->setGeometry(8, 203, 179, 17);
  NextButton = new QPushButton(Tr("&Next Tip"), this);
  NextButton->setObjectName("NextButton");
  NextButton->setGeometry(193, 200, 81, 23);
  CloseButton = new QPushButton(Tr("Close"), this);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setGeometry(281, 200, 81, 23);
}

}  // namespace nelvo::panels
