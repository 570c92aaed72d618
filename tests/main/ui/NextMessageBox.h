#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <string>

namespace nelvo::test {

// For a command that shows a message box and waits in it: once the box is
// up, its text goes to text and the box closes.
inline void CloseNextMessageBox(std::string& text) {
  QTimer::singleShot(0, [&text] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    text = box->findChild<QLabel*>("qt_msgbox_label")->text().toStdString();
    box->close();
  });
}

}  // namespace nelvo::test
