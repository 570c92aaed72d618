#pragma once

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "import/ui/OptionRows.h"
#include "import/ui/QtText.h"

namespace nelvo::import {

// The option controls the Excellon and HPGL dialogs share: offsets, levels,
// scale, line numbers, mirrors and the four code snippets. Both option sets
// name these values alike, so one exchange serves both.
struct TCommonOptionEdits {
  panels::TFloatEdit* offsettX = nullptr;
  panels::TFloatEdit* offsettY = nullptr;
  panels::TFloatEdit* offsettZ = nullptr;
  panels::TFloatEdit* zUp = nullptr;
  panels::TFloatEdit* zDown = nullptr;
  panels::TFloatEdit* scale = nullptr;
  QCheckBox* addLineNumber = nullptr;
  panels::TLongEdit* lineNumberIncrement = nullptr;
  QCheckBox* mirrorX = nullptr;
  QCheckBox* mirrorY = nullptr;
  QPlainTextEdit* txtStartup = nullptr;
  QPlainTextEdit* txtBeforeToolChange = nullptr;
  QPlainTextEdit* txtAfterToolChange = nullptr;
  QPlainTextEdit* txtEnd = nullptr;

  // The mirror checks side by side at the foot of the column.
  void AddMirrors(QVBoxLayout& column) const {
    auto* mirrors = new QHBoxLayout;
    mirrors->addWidget(mirrorX);
    mirrors->addWidget(mirrorY);
    column.addLayout(mirrors);
  }

  // The four captioned snippet memos; only the first caption differs.
  void AddSnippets(QVBoxLayout& column, QWidget* parent, const char* startupCaption, int width) {
    txtStartup = AddMemo(column, parent, "meTxtStartup", startupCaption, width);
    txtBeforeToolChange =
        AddMemo(column, parent, "meTxtBeforeToolChange", "Code before Tool change:", width);
    txtAfterToolChange =
        AddMemo(column, parent, "meTxtAfterToolChange", "Code after tool change:", width);
    txtEnd = AddMemo(column, parent, "meTxtEnd", "Code at end of file:", width);
  }

  template <typename Options>
  void Fill(const Options& o) const {
    offsettX->SetValue(o.offsettX);
    offsettY->SetValue(o.offsettY);
    offsettZ->SetValue(o.offsettZ);
    zUp->SetValue(o.zUp);
    zDown->SetValue(o.zDown);
    scale->SetValue(o.scale);
    addLineNumber->setChecked(o.addLineNumber);
    lineNumberIncrement->SetValue(o.lineNumberIncrement);
    mirrorX->setChecked(o.mirrorX);
    mirrorY->setChecked(o.mirrorY);
    ShowLines(*txtStartup, o.txtStartup);
    ShowLines(*txtBeforeToolChange, o.txtBeforeToolChange);
    ShowLines(*txtAfterToolChange, o.txtAfterToolChange);
    ShowLines(*txtEnd, o.txtEnd);
  }

  template <typename Options>
  void Read(Options& o) const {
    o.offsettX = offsettX->Value();
    o.offsettY = offsettY->Value();
    o.offsettZ = offsettZ->Value();
    o.zUp = zUp->Value();
    o.zDown = zDown->Value();
    o.scale = scale->Value();
    o.addLineNumber = addLineNumber->isChecked();
    o.lineNumberIncrement = lineNumberIncrement->Value();
    o.mirrorX = mirrorX->isChecked();
    o.mirrorY = mirrorY->isChecked();
    o.txtStartup = MemoLines(*txtStartup);
    o.txtBeforeToolChange = MemoLines(*txtBeforeToolChange);
    o.txtAfterToolChange = MemoLines(*txtAfterToolChange);
    o.txtEnd = MemoLines(*txtEnd);
  }
};

}  // namespace nelvo::import
