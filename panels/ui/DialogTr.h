#pragma once

#include <QString>
#include <string_view>

#include "platform/Translate.h"

namespace nelvo::panels {

// A source text as the dialogs show it: translated, as a QString.
inline QString DTr(std::string_view text) {
  return QString::fromStdString(platform::tr(text));
}

}  // namespace nelvo::panels
