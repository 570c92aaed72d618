/*
 * Draws and runs the frameless about window. The constructor lays out the labels, link and button
 * at fixed positions within the client size, taking the texts from the version information, and
 * centres the window on the primary screen. Execute runs it modally, and paintEvent draws the
 * picture behind the transparent labels.
 */
#include "main/ui/FrmAbout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

#include "core/VersionInfo.h"
#include "import/ui/QtText.h"
#include "panels/ui/LinkLabel.h"

namespace nelvo::main {

namespace {

// The parent owns the label. Its height is the pixel size plus 12, so the product name at y 48
// with size 34 ends at 94, above the version line at 112.
QLabel* label(QWidget* parent, const char* name, const QString& text, int y, int pixelSize,
              bool bold = false) {
  auto* made = new QLabel(text, parent);
  made->setObjectName(name);
  QFont font = made->font();
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  made->setFont(font);
  made->setStyleSheet("color: white; background: transparent;");
  made->setGeometry(32, y, TfrmAbout::kClientWidth - 64, pixelSize + 12);
  return made;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent, panels::ProcessStarter start)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("frmAbout");
  setWindowTitle(import::Tr("About NelvoDesk"));
  setFixedSize(kClientWidth, kClientHeight);
  const core::TVersionInfo& version = core::GetVersion();
  const auto text = [&version](const char* key) { return import::Q(version.DoGetString(key)); };
  lblProductName = label(this, "lblProductName", text("ProductName"), 48, 34, true);
  lblVersion = label(this, "lblVersion", import::Tr("Version: ") + text("FileVersion"), 112, 16);
  lblCopyRight = label(this, "lblCopyRight", text("LegalCopyright"), 140, 13);
  lblComments = label(this, "lblComments", text("Comments"), 164, 13);
  lblComments->setWordWrap(true);
  // label() gave one line, 13 + 12 = 25 high; wrapped comments need more. With 60 they end at 224,
  // well above the link at 398 - 48 = 350.
  lblComments->setFixedHeight(60);
  lblLink = new panels::TLinkLabel(QString::fromLatin1(panels::kNelvoWebUrl), this);
  lblLink->setObjectName("lblLink");
  lblLink->setGeometry(32, kClientHeight - 48, 320, 24);
  lblLink->SetTextColour(QColor(0x9f, 0xe0, 0xff));
  lblLink->OnClick = [start = std::move(start)] {
    panels::OpenWebAddress(panels::kNelvoWebUrl, start);
  };
  btnClose = new QPushButton(import::Tr("Close"), this);
  btnClose->setObjectName("btnClose");
  btnClose->setGeometry(kClientWidth - 112, kClientHeight - 52, 88, 30);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // rect().center() is the window's own middle, (271, 198), so subtracting it turns the screen's
    // centre into a top left corner.
    move(screen->geometry().center() - rect().center());
  }
}

bool TfrmAbout::Execute() {
  return exec() == QDialog::Accepted;
}

void TfrmAbout::paintEvent(QPaintEvent*) {
  // The picture: a deep blue field with a tool path drawn over it.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient field(0, 0, width(), height());
  field.setColorAt(0, QColor(0x0d, 0x2b, 0x52));
  field.setColorAt(1, QColor(0x1f, 0x6f, 0x8b));
  painter.fillRect(rect(), field);
  painter.setPen(QPen(QColor(0x7f, 0xd1, 0xae, 160), 2));
  QPainterPath path;
  path.moveTo(300, 330);
  path.lineTo(360, 250);
  // The arc's box has its centre at (420, 250). It starts at 180 degrees, the point (360, 250)
  // just reached, and turns clockwise to (420, 190), so the outline has no gap.
  path.arcTo(360, 190, 120, 120, 180, -90);
  path.lineTo(500, 190);
  path.lineTo(500, 330);
  path.closeSubpath();
  painter.drawPath(path);
  painter.setPen(QPen(QColor(255, 255, 255, 60), 1, Qt::DashLine));
  for (int x = 300; x <= 520; x += 20) {
    painter.drawLine(x, 180, x, 340);
  }
}

}  // namespace nelvo::main
