#pragma once

#include <QPlainTextEdit>

#include "platform/MemoSink.h"

namespace nelvo::main {

// The "Processing information" memo: both scroll bars, the selection kept
// visible. Lines from other threads are handed to the widget's thread.
class TMemoWidget final : public QPlainTextEdit, public platform::TMemoSink {
public:
  explicit TMemoWidget(QWidget* parent = nullptr);

  void addLine(const std::string& line) override;
  void appendToLastLine(const std::string& text) override;
  QStringList Lines() const;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void append(const QString& text);
  void appendToLast(const QString& text);
  // A new line is read from its start: following the text cursor would
  // scroll a line wider than the memo to its end.
  void showLineStarts();
};

}  // namespace nelvo::main
