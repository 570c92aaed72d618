#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "import/ConverterFlow.h"
#include "import/FileChooser.h"

class QAction;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace nelvo::import {

// The captions in which the converter dialogs' common frame differs.
struct TConverterFrameTexts {
  const char* caption;
  const char* inputLabel;
  const char* outputLabel;
  const char* outputHint;  // the output name's text before any choice
  const char* closeAndOpen;
  const char* cancelName;  // the cancel button's object name
  const char* openItem;    // the menu item that chooses the input
};

// What the converter dialogs share: the input and output names with their
// pictures, the input, output and progress memos, the buttons, the "File"
// and "Info" menus and an option panel on the left that each dialog fills.
// Handlers never let an exception out. The main window runs a dialog
// modally; after OK it reads meOutfilename().
class TConverterDialog : public QDialog {
  Q_OBJECT
public:
  QLineEdit* meOutfilename() const { return mOutFileName; }
  QLineEdit* meInFileName() const { return mInFileName; }

protected:
  // chooser: the file choice to use; null for the desktop's file dialogs.
  TConverterDialog(const TConverterFrameTexts& texts, FileChooser* chooser, QWidget* parent);
  ~TConverterDialog() override;

  // The dialog's actions, run guarded.
  virtual void ChooseInput() = 0;
  virtual void ChooseOutput() = 0;
  virtual void Convert() = 0;
  virtual void CloseAndOpen() = 0;
  // The operator left the input field (Tab, Return, a click elsewhere).
  virtual void InputTyped() {}

  FileChooser& Chooser() { return *mChooser; }
  QVBoxLayout* OptionPanel() const { return mOptions; }
  QMenu* FileMenu() const { return mFileMenu; }
  QMenu* InfoMenu() const { return mInfoMenu; }
  QAction* CancelItem() const { return mCancelItem; }
  QAction* ShowParametersItem() const { return mShowParameters; }
  QAction* HelpItem() const { return mHelp; }
  QPushButton* InfoButton() const { return mInfoButton; }
  QPushButton* ConvertButton() const { return mConvertButton; }
  QPushButton* CloseAndOpenButton() const { return mCloseAndOpenButton; }
  QGridLayout* ButtonGrid() const { return mButtons; }
  QAction* OpenItem() const { return mOpenItem; }
  QAction* ConvertItem() const { return mConvertItem; }
  QPlainTextEdit* InFileMemo() const { return mInFile; }
  QPlainTextEdit* OutFileMemo() const { return mOutFile; }
  QPlainTextEdit* InfoMemo() const { return mInfo; }

  // Fixes the window's size and puts it in the middle of the desktop.
  void FixAndCentre(QSize size);
  // Called first in a dialog's destructor: no control reports to handlers
  // whose dialog is going.
  void DetachHandlers();

  // The names and memos from a model's current state.
  void ShowNames(const std::string& inFileName, const std::string& outFileName);
  void ShowInput(const std::vector<std::string>& lines);
  void ShowOutput(const std::vector<std::string>& lines);
  // The progress lines so far; later lines come through AddInfo.
  void ShowInfo(const std::vector<std::string>& lines);
  void AddInfo(const std::string& line);

  // The common steps on a dialog's model (its flow, names, memos and run).
  template <typename Model>
  void ChooseInputWith(Model& model) {
    model.ChooseInput(Chooser());
    ShowNames(model.InFileName(), model.OutFileName());
    ShowInput(model.InFile());
  }
  // A typed input path is taken as a chosen one: the output proposed
  // beside it shows at once. False when it could not be taken.
  template <typename Model>
  bool TypeInputWith(Model& model) {
    const std::string before = model.InFileName();
    const bool taken = model.TypeInput(NameText(*mInFileName));
    if (model.InFileName() != before) {
      ShowNames(model.InFileName(), model.OutFileName());
      ShowInput(model.InFile());
    }
    return taken;
  }
  template <typename Model>
  void ChooseOutputWith(Model& model) {
    model.ChooseOutput(Chooser());
    ShowNames(model.InFileName(), model.OutFileName());
  }
  // The names as the operator left them, then the run; the output memo
  // shows what was converted. An input typed since it was last taken
  // proposes its output, unless the operator typed one too.
  template <typename Model>
  void ConvertWith(Model& model) {
    const std::string outFileName = NameText(*mOutFileName);
    const bool outputTyped = outFileName != model.OutFileName();
    if (!TypeInputWith(model)) {
      return;
    }
    if (outputTyped) {
      model.Flow().SetOutFileName(outFileName);
      ShowNames(model.InFileName(), model.OutFileName());
    }
    const TRunResult result = model.Convert();
    if (result == TRunResult::Saved || result == TRunResult::SaveFailed) {
      ShowOutput(model.OutFile());
    }
    ShowNames(model.InFileName(), model.OutFileName());
  }

  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  static std::string NameText(const QLineEdit& edit);

  std::unique_ptr<FileChooser> mOwnChooser;
  FileChooser* mChooser;
  QLineEdit* mInFileName;
  QLineEdit* mOutFileName;
  QLabel* mImage1;
  QLabel* mImage2;
  QPlainTextEdit* mInFile;
  QPlainTextEdit* mOutFile;
  QPlainTextEdit* mInfo;
  QVBoxLayout* mOptions;
  QMenu* mFileMenu;
  QMenu* mInfoMenu;
  QAction* mCancelItem;
  QAction* mShowParameters;
  QAction* mHelp;
  QPushButton* mInfoButton;
  QPushButton* mConvertButton;
  QPushButton* mCloseAndOpenButton;
  QGridLayout* mButtons;
  QAction* mOpenItem;
  QAction* mConvertItem;
};

}  // namespace nelvo::import
