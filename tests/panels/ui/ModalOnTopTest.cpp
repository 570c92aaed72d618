#include "panels/ui/ModalOnTop.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include "tests/panels/ui/PanelsUiTest.h"

namespace nelvo::panels {
namespace {

using ModalOnTopTest = PanelsUiTest;

// A box the program shows while a stay-on-top dialog waits for its answer
// (the tool change, say) goes above that dialog, which keeps waiting.
TEST_F(ModalOnTopTest, ABoxOverAStayOnTopDialogGoesAboveIt) {
  const TModalOnTop guard;
  QDialog waiting(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
  bool lifted = false;
  bool dialogStillWaits = false;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      lifted = box->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
      dialogStillWaits = waiting.isVisible();
      box->close();
    });
    QMessageBox::warning(nullptr, "NELVO CNC", "Lose of data or transfer pending");
    waiting.accept();
  });
  EXPECT_EQ(waiting.exec(), QDialog::Accepted);
  EXPECT_TRUE(lifted);
  EXPECT_TRUE(dialogStillWaits);
}

}  // namespace
}  // namespace nelvo::panels
