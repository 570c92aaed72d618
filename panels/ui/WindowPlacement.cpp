/*
 * Small helpers shared by the windows for placing and for translated text.
 */
#include "panels/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/Translate.h"

namespace nelvo::panels {

void CenterOnScreen(QWidget& window) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // A 370 wide window on a 1920 wide screen moves 775 from its left edge, so size the window
    // first.
    window.move(area.x() + (area.width() - window.width()) / 2,
                area.y() + (area.height() - window.height()) / 2);
  }
}

QString Tr(const char* text) { return QString::fromStdString(platform::tr(text)); }

}  // namespace nelvo::panels
