#pragma once

#include <QPlainTextEdit>
#include <QString>

#include "platform/MemoSink.h"

namespace nelvo::machine::ui {

// A memo control as the drivers' line sink.
class TMemoLines : public platform::TMemoSink {
public:
  explicit TMemoLines(QPlainTextEdit* memo = nullptr) : mMemo(memo) {}
  void SetMemo(QPlainTextEdit* memo) { mMemo = memo; }
  void addLine(const std::string& line) override {
    if (mMemo) {
      mMemo->appendPlainText(QString::fromStdString(line));
    }
  }

private:
  QPlainTextEdit* mMemo;
};

}  // namespace nelvo::machine::ui
