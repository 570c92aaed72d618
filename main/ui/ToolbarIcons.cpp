/*
 * Chooses a toolbar button's picture by its name in three steps: a standard icon of the style,
 * then a badge with fixed letters and colour, then a grey badge made from the name itself. The
 * first match wins, so a name entered in both tables would get the standard icon. Badges are
 * painted anew at each call and need a running Qt GUI application.
 */
#include "main/ui/ToolbarIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <map>

namespace nelvo::main {

namespace {

QIcon badge(const QString& letters, const QColor& fill) {
  QPixmap picture(24, 24);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(fill.darker(160), 1));
  painter.setBrush(fill);
  // The half-pixel offset puts the 1-pixel outline on whole pixels: centred on 1.5 it covers 1 to
  // 2, and at the far side, 22.5, it covers 22 to 23. That leaves one clear pixel all round the
  // 24-pixel picture.
  painter.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
  QFont font = painter.font();
  font.setBold(true);
  // Three letters need the smaller size to fit: "COM" is drawn at 8 pixels, "TR" at 11.
  font.setPixelSize(letters.size() > 2 ? 8 : 11);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, letters);
  return QIcon(picture);
}

}  // namespace

QIcon ToolbarIcon(const std::string& button, const QStyle& style) {
  static const std::map<std::string, QStyle::StandardPixmap> standard{
      {"tbExitNelvoDesk", QStyle::SP_DialogCloseButton},
      {"tbOpenCncFile", QStyle::SP_DialogOpenButton},
      {"mnuRedraw", QStyle::SP_FileDialogContentsView},
      {"tbRedraw", QStyle::SP_BrowserReload},
      {"tbSimulator", QStyle::SP_ComputerIcon},
      {"tbHardwareConfiguration", QStyle::SP_DriveHDIcon},
      {"tbViewGandMCodes", QStyle::SP_FileDialogDetailedView},
      {"tbAbout", QStyle::SP_MessageBoxInformation}};
  if (const auto it = standard.find(button); it != standard.end()) {
    return style.standardIcon(it->second);
  }
  // Letters may repeat, and the colour then tells the buttons apart: "R" is both tbViewRight and
  // tbRotate, "T" both tbTools and tbViewTop.
  static const std::map<std::string, std::pair<const char*, QColor>> drawn{
      {"tbImportExcellon", {"DRL", QColor(0x2e, 0x7d, 0x32)}},
      {"tbImportHpgl", {"PLT", QColor(0x2e, 0x7d, 0x32)}},
      {"tbConnectHandwheel", {"HW", QColor(0x6a, 0x1b, 0x9a)}},
      {"tbProgramProperties", {"S", QColor(0x45, 0x5a, 0x64)}},
      {"tbTools", {"T", QColor(0xbf, 0x36, 0x0c)}},
      {"tbTurretConfiguration", {"TR", QColor(0xbf, 0x36, 0x0c)}},
      {"tbComPortSettings", {"COM", QColor(0x45, 0x5a, 0x64)}},
      {"tbContour", {"C", QColor(0x15, 0x65, 0xc0)}},
      {"tbMillingPath", {"P", QColor(0x15, 0x65, 0xc0)}},
      {"tbViewISO", {"ISO", QColor(0x00, 0x69, 0x7c)}},
      {"tbViewTop", {"T", QColor(0x00, 0x69, 0x7c)}},
      {"tbViewFront", {"F", QColor(0x00, 0x69, 0x7c)}},
      {"tbViewGround", {"B", QColor(0x00, 0x69, 0x7c)}},
      {"tbViewBack", {"BK", QColor(0x00, 0x69, 0x7c)}},
      {"tbViewLeft", {"L", QColor(0x00, 0x69, 0x7c)}},
      {"tbViewRight", {"R", QColor(0x00, 0x69, 0x7c)}},
      {"tbZoomWindow", {"ZW", QColor(0x4e, 0x34, 0x2e)}},
      {"tbZoomAll", {"ZA", QColor(0x4e, 0x34, 0x2e)}},
      {"tbPan", {"Q", QColor(0x4e, 0x34, 0x2e)}},
      {"tbResize", {"E", QColor(0x4e, 0x34, 0x2e)}},
      {"tbRotate", {"R", QColor(0x4e, 0x34, 0x2e)}}};
  if (const auto it = drawn.find(button); it != drawn.end()) {
    return badge(QString::fromLatin1(it->second.first), it->second.second);
  }
  // A name in neither table shows its first character, so "tbOther" gives "t". An empty name gives
  // a badge without letters.
  return badge(QString::fromStdString(button.substr(0, 1)), QColor(0x61, 0x61, 0x61));
}

QIcon AnimationIcon(bool on, const QStyle& style) {
  return style.standardIcon(on ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause);
}

}  // namespace nelvo::main
