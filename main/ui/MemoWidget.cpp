#include "main/ui/MemoWidget.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QThread>

namespace nelvo::main {

TMemoWidget::TMemoWidget(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TMemoWidget::addLine(const std::string& line) {
  const QString text = QString::fromStdString(line);
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(
        this, [this, text] { appendPlainText(text); }, Qt::QueuedConnection);
    return;
  }
  appendPlainText(text);
}

void TMemoWidget::appendToLastLine(const std::string& text) {
  const QString more = QString::fromStdString(text);
  auto append = [this, more] {
    if (document()->isEmpty()) {
      appendPlainText(more);
      return;
    }
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(more);
  };
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(this, append, Qt::QueuedConnection);
    return;
  }
  append();
}

QStringList TMemoWidget::Lines() const {
  return toPlainText().split('\n');
}

}  // namespace nelvo::main
