#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "import/FileChooser.h"
#include "import/ProgramTextModel.h"

class QAction;
class QLabel;
class QPlainTextEdit;

namespace nelvo::import {

// "Cnc-File view": a program file as plain text, to edit, save, number and
// un-number and to turn decimal commas into points. Modeless; the main
// window makes the one instance at start-up and shows it for "View file",
// presetting its own open dialog with mFileName(). While the numbering
// runs the text is read-only, the commands are disabled and a close waits
// for its end.
class TfrmShowCncFile : public QMainWindow {
  Q_OBJECT
public:
  // chooser: the file choice to use; null for the desktop's file dialogs.
  explicit TfrmShowCncFile(FileChooser* chooser = nullptr, QWidget* parent = nullptr);
  ~TfrmShowCncFile() override;

  // The living instance, if any: the first one made.
  static TfrmShowCncFile* Instance();

  // Shows file f, as after the main window's own file dialog.
  bool OpenFile(const std::string& f);
  bool SaveFile(const std::string& fileName);
  const std::string& mFileName() const { return mModel.FileName(); }

  // The Yes/No questions go through this; the desktop's message box unless
  // replaced.
  void SetQuestion(TProgramTextModel::Question question);
  TProgramTextModel& Model();

  QPlainTextEdit* Memo1() const { return mMemo; }
  QLabel* StatusPanel() const { return mStatus; }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  QAction* addCommand(QMenu& menu, const char* name, const char* caption);
  void buildToolBar(const std::vector<QAction*>& commands);
  // The operator's edits into the model before a command reads the text.
  void takeEdits();
  void showModel();
  void setBusy(bool busy);
  void createProgramNumbers();
  // Runs a command on the text, then shows what it left.
  template <typename Command>
  void run(Command&& command);

  std::unique_ptr<FileChooser> mOwnChooser;
  FileChooser* mChooser;
  TProgramTextModel mModel;
  QPlainTextEdit* mMemo;
  QLabel* mStatus;
  std::vector<QAction*> mCommands;
};

}  // namespace nelvo::import
