#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <string>

#include "machine/controller/ui/KeyFilterHook.h"
#include "platform/Translate.h"

namespace nelvo::machine::ui {

inline QString Q(const std::string& text) {
  return QString::fromStdString(text);
}
inline QString Tr(const char* text) {
  return Q(platform::tr(text));
}
inline std::string S(const QLineEdit* edit) {
  return edit->text().toStdString();
}

// A filtered number edit in row row of a label | edit | unit grid, from
// column col on.
inline QLineEdit* AddEdit(QGridLayout* grid, int row, int col, const QString& label,
                          const QString& unit, TKeyFilter filter) {
  QWidget* parent = grid->parentWidget();
  if (!label.isEmpty()) {
    grid->addWidget(new QLabel(label, parent), row, col);
  }
  auto* edit = new QLineEdit(parent);
  edit->setMaximumWidth(90);
  TKeyFilterHook::Install(edit, filter);
  grid->addWidget(edit, row, col + 1);
  if (!unit.isEmpty()) {
    grid->addWidget(new QLabel(unit, parent), row, col + 2);
  }
  return edit;
}

}  // namespace nelvo::machine::ui
