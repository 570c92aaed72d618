#pragma once

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "import/EditRange.h"
#include "import/ui/QtText.h"
#include "panels/ui/controls/FloatEdit.h"
#include "panels/ui/controls/LongEdit.h"

// The pieces of the converter dialogs' option panels: caption, numeric edit
// and unit in one grid row, check boxes and text memos.
namespace nelvo::import {

inline QLabel* AddCaption(QGridLayout& grid, int row, const char* caption, QWidget* parent,
                          const char* unit = nullptr) {
  auto* label = new QLabel(Tr(caption), parent);
  grid.addWidget(label, row, 0);
  if (unit != nullptr) {
    grid.addWidget(new QLabel(Tr(unit), parent), row, 2);
  }
  return label;
}

// ranged false: an edit without range ("none" in the forms).
inline panels::TFloatEdit* AddFloatRow(QGridLayout& grid, int row, const char* name,
                                       const char* caption, QWidget* parent,
                                       const char* unit = nullptr, TEditRange range = {0, 0}) {
  AddCaption(grid, row, caption, parent, unit);
  auto* edit = new panels::TFloatEdit(parent);
  edit->setObjectName(name);
  edit->SetMinValue(range.min);
  edit->SetMaxValue(range.max);
  grid.addWidget(edit, row, 1);
  return edit;
}

inline panels::TLongEdit* AddLongRow(QGridLayout& grid, int row, const char* name,
                                     const char* caption, QWidget* parent, TEditRange range,
                                     const char* unit = nullptr) {
  AddCaption(grid, row, caption, parent, unit);
  auto* edit = new panels::TLongEdit(parent);
  edit->setObjectName(name);
  edit->SetMinValue(static_cast<int32_t>(range.min));
  edit->SetMaxValue(static_cast<int32_t>(range.max));
  grid.addWidget(edit, row, 1);
  return edit;
}

inline QCheckBox* NewCheck(QWidget* parent, const char* name, const char* caption,
                           bool checked = false) {
  auto* box = new QCheckBox(Tr(caption), parent);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

// A memo with both scroll bars that keeps its lines unwrapped.
inline QPlainTextEdit* NewMemo(QWidget* parent, const char* name) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return memo;
}

// A captioned memo of fixed width in a column.
inline QPlainTextEdit* AddMemo(QVBoxLayout& column, QWidget* parent, const char* name,
                               const char* caption, int width) {
  column.addWidget(new QLabel(Tr(caption), parent));
  QPlainTextEdit* memo = NewMemo(parent, name);
  memo->setMinimumHeight(50);
  memo->setFixedWidth(width);
  column.addWidget(memo, 1);
  return memo;
}

}  // namespace nelvo::import
