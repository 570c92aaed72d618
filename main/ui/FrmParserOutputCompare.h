#pragma once

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "main/parsercheck/CompareSession.h"
#include "main/parsercheck/DirectoryCompare.h"

class QAction;
class QEventLoop;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace nelvo::main {

class TCompareGridModel;

// "Compare parser output": two text files side by side, line by line, with
// their differences coloured, and the parser check's directory comparison
// stepped through file by file. The logic is the session's; the window shows
// it and keeps its own events going while it compares or waits.
class TfrmParserOutputCompare final : public QMainWindow {
public:
  explicit TfrmParserOutputCompare(QWidget* parent = nullptr);
  ~TfrmParserOutputCompare() override;

  TCompareSession& Session() { return mSession; }

  // The directory comparison's outputs, expected outputs and report folder,
  // each ending with "/". By default the data folder's outputs against the
  // program folder's reviewed ones, the report in the program folder.
  void SetFolders(std::string istFolder, std::string sollFolder, std::string reportFolder);

  void OpenFile1(const std::string& filename);
  void OpenFile2(const std::string& filename);
  // The comparison with the window's state: only "C&ancel" acts meanwhile.
  int32_t RunCompare();
  void mnuCompareClick() { RunCompare(); }
  // Compares the folders, saves the report and closes; nothing while a
  // comparison or check run is under way.
  void mnuCompareDirClick();
  void mnuCancelClick();
  void NextChanges1Click();
  void PreviousChanges1Click();
  void btnNextClick();
  // The first two of args (after the program's name) as file 1 and file 2,
  // then a comparison.
  void FormActivate(const QStringList& args);

  // What the directory comparison writes and waits with, for a check run.
  TDirectoryCompare::THooks CompareHooks();
  // A check run or comparison is under way: "Comparedir" is off, and the
  // main window's "Testall" with it (OnBusyChanged).
  void SetBusy(bool busy);
  bool Busy() const { return mBusy; }
  std::function<void(bool)> OnBusyChanged;

  QLabel* lblFile1;
  QLabel* lblFile2;
  QTableView* ResultGrid;
  std::array<QLabel*, 4> StatusBar1{};
  QPlainTextEdit* meInfo;
  QPushButton* btnNext;
  QAction* Open11;
  QAction* Open21;
  QAction* mnuCompareDir;
  QAction* mnuCompare;
  QAction* mnuCancel;
  QAction* Exit1;
  QAction* PreviousChanges1;
  QAction* NextChanges1;
  QAction* mnuIgnoreCase;
  QAction* mnuIgnoreWhiteSpace;
  QMenu* mnuView;

protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void buildMenus();
  void openFile(int side);
  // Grid, labels, panels and command states from the session.
  void showSession();
  // The command states alone: while comparing only "C&ancel" acts.
  void updateCommands();
  void layoutColumns();
  void selectRow(int32_t row, std::optional<int32_t> topRow);
  int32_t visibleRows() const;
  void waitForNext();
  void info(const std::string& line);

  TCompareSession mSession;
  TCompareGridModel* mModel;
  std::string mIstFolder;
  std::string mSollFolder;
  std::string mReportFolder;
  bool mBusy = false;
  bool mComparing = false;
  QEventLoop* mWaitLoop = nullptr;
};

}  // namespace nelvo::main
