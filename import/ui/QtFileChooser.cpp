/*
 * Shows the desktop's file dialogs for the converters, translating their filter text on the way in
 * and an empty result into nullopt on the way out.
 */
#include "import/ui/QtFileChooser.h"

#include <QFileDialog>
#include <QStringList>

namespace nelvo::import {

QString QtFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList entries;
  // Parts go in pairs of caption and patterns; a last caption without patterns is dropped, and an
  // empty filter yields an empty list.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
      if (!pattern.trimmed().isEmpty()) {
        patterns << pattern.trimmed();
      }
    }
    entries << parts[i].trimmed() + " (" + patterns.join(' ') + ")";
  }
  return entries.join(";;");
}

namespace {

std::optional<std::string> Chosen(const QString& path) {
  // Qt returns an empty path when the operator cancels.
  if (path.isEmpty()) {
    return std::nullopt;
  }
  return path.toStdString();
}

}  // namespace

std::optional<std::string> TQtFileChooser::ChooseOpen(const std::string& filter) {
  return Chosen(QFileDialog::getOpenFileName(mParent, {}, {}, QtFilter(filter)));
}

std::optional<std::string> TQtFileChooser::ChooseSave(const std::string& filter) {
  return Chosen(QFileDialog::getSaveFileName(mParent, {}, {}, QtFilter(filter)));
}

}  // namespace nelvo::import
