#pragma once

#include <QString>

class QWidget;

namespace nelvo::panels {

// Moves a window to the middle of the primary screen.
void CenterOnScreen(QWidget& window);

// A text of the windows through the translation.
QString Tr(const char* text);

}  // namespace nelvo::panels
