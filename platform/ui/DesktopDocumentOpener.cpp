/*
 * Turns a local path into a file URL and passes it to the given handler, or to QDesktopServices
 * when that handler is empty.
 */
#include "platform/ui/DesktopDocumentOpener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace nelvo::platform {

DocumentOpener DesktopDocumentOpener(std::function<bool(const QUrl&)> openUrl) {
  if (!openUrl) {
    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  }
  return DocumentOpener([openUrl = std::move(openUrl)](const std::string& path) {
    return openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
  });
}

}  // namespace nelvo::platform
