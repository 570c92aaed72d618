#pragma once

#include <functional>

#include "platform/DocumentOpener.h"

class QUrl;

namespace nelvo::platform {

// The document opener over the desktop's handler (a file URL to
// QDesktopServices); a test hands in its own URL handler.
DocumentOpener DesktopDocumentOpener(std::function<bool(const QUrl&)> openUrl = {});

}  // namespace nelvo::platform
