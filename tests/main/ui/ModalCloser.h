#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace nelvo::test {

// Answers the modal windows a window test opens: each message box's text is
// kept and every modal dialog rejected, so that a run never waits for a
// user. onTick runs on each round as well (pressing a waiting "Next").
class ModalCloser {
public:
  explicit ModalCloser(std::function<void()> onTick = {}) : onTick_(std::move(onTick)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts.push_back(box->text().toStdString());
      }
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        dialog->reject();
      }
      if (onTick_) {
        onTick_();
      }
    });
    timer_.start(20);
  }

  std::vector<std::string> texts;

private:
  std::function<void()> onTick_;
  QTimer timer_;
};

}  // namespace nelvo::test
