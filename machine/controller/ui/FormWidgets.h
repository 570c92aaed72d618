#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QString>
#include <array>
#include <optional>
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

// A monitor's refresh writes a label only when its value moved: true and
// shown takes value the first time and on every change.
template <typename T>
bool Changed(std::optional<T>& shown, T value) {
  if (shown && *shown == value) {
    return false;
  }
  shown = value;
  return true;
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

inline QScrollBar* Bar(QWidget* parent, int min, int max, int step) {
  auto* bar = new QScrollBar(Qt::Horizontal, parent);
  bar->setRange(min, max);
  bar->setSingleStep(step);
  bar->setPageStep(step * 10);
  bar->setMinimumWidth(160);
  return bar;
}

// The four axis edits and the form's four texts.
inline void SetTexts(const std::array<QLineEdit*, 4>& edits,
                     const std::array<std::string, 4>& texts) {
  for (size_t i = 0; i < 4; ++i) {
    edits[i]->setText(Q(texts[i]));
  }
}
inline void GetTexts(const std::array<QLineEdit*, 4>& edits, std::array<std::string, 4>& texts) {
  for (size_t i = 0; i < 4; ++i) {
    texts[i] = S(edits[i]);
  }
}

// The manual-feed block both boards' dialogs share: a1 and a2 in mm/s2,
// vMin and vMax in mm/min, one row per axis.
inline void AddManualFeedEdits(QGridLayout* grid, std::array<QLineEdit*, 4>& a1,
                               std::array<QLineEdit*, 4>& a2, std::array<QLineEdit*, 4>& vMin,
                               std::array<QLineEdit*, 4>& vMax) {
  constexpr std::array<const char*, 4> axes{"x", "y", "z", "a"};
  const QString acc = "[mm/s2]";
  const QString speed = "[mm/min]";
  for (size_t i = 0; i < 4; ++i) {
    const std::string a = axes[i];
    const int row = static_cast<int>(i);
    a1[i] = AddEdit(grid, row, 0, Q("a1" + a + ":"), acc, TKeyFilter::PosInt);
    a2[i] = AddEdit(grid, row, 3, Q("a2" + a + ":"), acc, TKeyFilter::Int);
    vMin[i] = AddEdit(grid, row + 4, 0, Q("v" + a + "2:"), speed, TKeyFilter::PosInt);
    vMax[i] = AddEdit(grid, row + 4, 3, Q("v" + a + "Max:"), speed, TKeyFilter::PosInt);
  }
}

}  // namespace nelvo::machine::ui
