#include "main/ui/MemoWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include <string>

#include "tests/main/ui/QtAppTest.h"

namespace nelvo::main {
namespace {

class MemoWidgetTest : public test::QtAppTest {};

// A message longer than the memo is wide is read from its start: the memo
// must not follow the text cursor to the line's end, also for lines that
// came while it was not yet shown (the start-up reports).
TEST_F(MemoWidgetTest, ALongLineIsShownFromItsStart) {
  TMemoWidget memo;
  memo.addLine("Debugging disabled");
  memo.addLine("A start-up report longer than the memo is wide, so that its end lies beyond the view");
  memo.resize(200, 120);
  memo.show();
  QApplication::processEvents();
  EXPECT_EQ(memo.horizontalScrollBar()->value(), 0);
  const std::string longLine =
      "The settings file /tmp/Nelvo/LAHProcessor.ini could not be read as settings; it was kept as "
      "LAHProcessor.ini.unreadable and its settings start from their defaults";
  memo.addLine(longLine);
  QApplication::processEvents();
  EXPECT_GT(memo.horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(memo.horizontalScrollBar()->value(), 0);

  memo.appendToLastLine(" (and more)");
  QApplication::processEvents();
  EXPECT_EQ(memo.horizontalScrollBar()->value(), 0);
  EXPECT_EQ(memo.Lines().back().toStdString(), longLine + " (and more)");
}

}  // namespace
}  // namespace nelvo::main
