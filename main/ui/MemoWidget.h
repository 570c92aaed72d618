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
};

}  // namespace nelvo::main
