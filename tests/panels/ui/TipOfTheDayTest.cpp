/*
 * Takes the tip window through its life: shown, stepped through its tips and closed. TTipOfTheDay
 * owns the tips and the position, while the window only carries the widgets, so the test clicks in
 * the window and reads the outcome from both.
 */
#include "panels/ui/TipOfTheDay.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/panels/ui/PanelsUiTest.h"

namespace nelvo::panels {
namespace {

class TipOfTheDayTest : public PanelsUiTest {};

TEST_F(TipOfTheDayTest, OneWindowThatStepsAndCloses) {
  TTipOfTheDay tips;
  tips.SetTips({"Press F9 to start the program.", "A double click on a line sets a breakpoint."});
  int next = 0;
  int closed = 0;
  tips.OnNextTip = [&](TTips*) { ++next; };
  tips.OnCloseDialog = [&](TTips*) { ++closed; };
  tips.ShowTip();
  TTipDialog* dialog = tips.Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->TipLabel->text(), "");  // the first window shows no tip yet
  EXPECT_EQ(dialog->windowTitle(), "Tip of the Day");
  EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(dialog->size(), QSize(370, 231));
  EXPECT_EQ(dialog->NextButton->geometry(), QRect(193, 200, 81, 23));
  // A second call while the window is open must reuse it, not open another.
  tips.ShowTip();
  EXPECT_EQ(tips.Dialog(), dialog);
  QTest::mouseClick(dialog->NextButton, Qt::LeftButton);
  EXPECT_EQ(dialog->TipLabel->text(), "Press F9 to start the program.");
  QTest::mouseClick(dialog->NextButton, Qt::LeftButton);
  // Three clicks on two tips show tips 0, 1 and 0 again, so the position wraps round.
  QTest::mouseClick(dialog->NextButton, Qt::LeftButton);
  EXPECT_EQ(tips.CurrentTip(), 0);
  EXPECT_EQ(next, 3);
  dialog->CheckBox->click();
  EXPECT_FALSE(tips.ShowOnStartup());
  Settle();
  Screenshot(*dialog, "tip_of_the_day.png");
  QTest::mouseClick(dialog->CloseButton, Qt::LeftButton);
  EXPECT_EQ(closed, 1);
  // From here on the local dialog pointer must not be used.
  EXPECT_EQ(tips.Dialog(), nullptr);
  Settle();
}

}  // namespace
}  // namespace nelvo::panels
