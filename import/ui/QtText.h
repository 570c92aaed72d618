#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <exception>
#include <string>
#include <vector>

#include "platform/ErrorReport.h"
#include "platform/Translate.h"

// Small bridges between the converter models and the dialogs' widgets.
namespace nelvo::import {

inline QString Tr(const char* text) {
  return QString::fromStdString(platform::tr(text));
}

inline QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// A memo's lines; an empty memo has none.
std::vector<std::string> MemoLines(const QPlainTextEdit& memo);
void ShowLines(QPlainTextEdit& memo, const std::vector<std::string>& lines);

// Runs a handler so that nothing it raises leaves it: the text goes to the
// operator, since the program's own handler would disconnect the machine.
template <typename Handler>
void Guarded(Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
  } catch (...) {
    platform::ReportError(platform::tr("Unknown error"));
  }
}

}  // namespace nelvo::import
