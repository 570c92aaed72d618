/*
 * Helpers that fill one row of a three-column option grid: caption in column 0, edit in column 1,
 * unit in column 2. The two edit functions call AddCaption first and return the new edit, so the
 * caller can keep the pointer for reading and writing its value; the parent widget owns the
 * controls.
 */
#pragma once

#include <QGridLayout>
#include <QLabel>

#include "import/EditRange.h"
#include "import/ui/QtText.h"
#include "panels/ui/controls/FloatEdit.h"
#include "panels/ui/controls/LongEdit.h"

// Rows of the converter dialogs' option panels: caption, numeric edit and
// unit in one grid row.
namespace nelvo::import {

inline QLabel* AddCaption(QGridLayout& grid, int row, const char* caption, QWidget* parent,
                          const char* unit = nullptr) {
  auto* label = new QLabel(Tr(caption), parent);
  grid.addWidget(label, row, 0);
  if (unit != nullptr) {
    // Without a unit, column 2 of this row stays empty.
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
  // With the default range both limits are 0, the pair that marks an edit without range.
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
  // The casts check nothing, so both limits must fit in 32 bits.
  edit->SetMinValue(static_cast<int32_t>(range.min));
  edit->SetMaxValue(static_cast<int32_t>(range.max));
  grid.addWidget(edit, row, 1);
  return edit;
}

}  // namespace nelvo::import
