#include "panels/ui/PanelPictures.h"

#include <QFont>
#include <QHash>
#include <QPainter>

// The resources live in a static library, so nothing would pull them into a
// program unless one function names them.
static void InitPanelPictures() { Q_INIT_RESOURCE(PanelPictures); }

namespace nelvo::panels {

QImage PanelPicture(const QString& name) {
  static const bool initialised = (InitPanelPictures(), true);
  (void)initialised;
  // Decoded once: the panels cut their button pictures out of the same few
  // strips whenever a button's look changes, always on the UI thread.
  static QHash<QString, QImage> decoded;
  auto it = decoded.find(name);
  if (it == decoded.end()) {
    it = decoded.insert(name, QImage(QStringLiteral(":/panels/") + name + QStringLiteral(".png")));
  }
  return *it;
}

QPixmap ImageListFrame(const QString& list, int index) {
  const QImage strip = PanelPicture(list);
  const int size = strip.height();
  if (index < 0 || size == 0 || (index + 1) * size > strip.width()) {
    return {};
  }
  return QPixmap::fromImage(strip.copy(index * size, 0, size, size));
}

QPixmap TextPicture(const QString& text, int size) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  QFont font = painter.font();
  font.setPixelSize(size * 5 / 12);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(0x20, 0x40, 0x80));
  painter.drawText(picture.rect(), Qt::AlignCenter, text);
  return picture;
}

}  // namespace nelvo::panels
