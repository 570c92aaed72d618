/*
 * Converts between a memo's single text and a list of UTF-8 lines: one function splits at line
 * breaks, the other joins with them.
 */
#include "import/ui/QtText.h"

#include <QStringList>

namespace nelvo::import {

std::vector<std::string> MemoLines(const QPlainTextEdit& memo) {
  std::vector<std::string> lines;
  const QString text = memo.toPlainText();
  if (text.isEmpty()) {
    return lines;
  }
  QStringList parts = text.split('\n');
  // A closing line break ends the last line; it opens no new one.
  if (parts.size() > 1 && parts.back().isEmpty()) {
    // For "a\n\nb\n" the split gives four parts and "a", "", "b" remain; a lone line break leaves
    // one empty line.
    parts.removeLast();
  }
  lines.reserve(static_cast<size_t>(parts.size()));
  for (const QString& part : parts) {
    lines.push_back(part.toStdString());
  }
  return lines;
}

void ShowLines(QPlainTextEdit& memo, const std::vector<std::string>& lines) {
  QString text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      text += '\n';
    }
    text += QString::fromStdString(lines[i]);
  }
  memo.setPlainText(text);
}

}  // namespace nelvo::import
