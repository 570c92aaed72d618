#pragma once

#include <QDialog>

#include <cstdint>

namespace nelvo::panels {
class TLongEdit;
}

namespace nelvo::main {

// "Start on program line": the block a partial run starts from.
class TfrmLineNumber final : public QDialog {
public:
  static constexpr int32_t kMaxLine = 50000000;

  explicit TfrmLineNumber(QWidget* parent = nullptr);

  int32_t LineNumber();
  panels::TLongEdit& Edit() { return *edLineNumber_; }
  void SetLineNumber(int32_t line);

private:
  panels::TLongEdit* edLineNumber_;
};

}  // namespace nelvo::main
