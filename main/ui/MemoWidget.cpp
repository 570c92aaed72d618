/*
 * Appends text to a read-only memo from whichever thread calls. The two public entry points
 * convert the text, then act at once on the widget's thread or queue the work to it, and every
 * append ends by scrolling back to the left edge.
 */
#include "main/ui/MemoWidget.h"

#include <QScrollBar>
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
  // The queued call runs after this one has returned, so it carries its own copy of the text.
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(this, [this, text] { append(text); }, Qt::QueuedConnection);
    return;
  }
  append(text);
}

void TMemoWidget::appendToLastLine(const std::string& text) {
  const QString more = QString::fromStdString(text);
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(this, [this, more] { appendToLast(more); }, Qt::QueuedConnection);
    return;
  }
  appendToLast(more);
}

void TMemoWidget::append(const QString& text) {
  appendPlainText(text);
  showLineStarts();
}

void TMemoWidget::appendToLast(const QString& text) {
  if (document()->isEmpty()) {
    append(text);
    return;
  }
  QTextCursor cursor(document());
  // Inserting at the end opens no new line: "Load" followed by " 50%" becomes "Load 50%".
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
  showLineStarts();
}

// Lines that came before the memo had its width were laid out as if it had
// none.
void TMemoWidget::showEvent(QShowEvent* event) {
  QPlainTextEdit::showEvent(event);
  showLineStarts();
}

void TMemoWidget::showLineStarts() {
  horizontalScrollBar()->setValue(0);
}

// An empty memo gives one empty string, not an empty list.
QStringList TMemoWidget::Lines() const {
  return toPlainText().split('\n');
}

}  // namespace nelvo::main
