/*
 * Translates the message first, then hands the translated text to the platform's error report.
 */
#include "modeller/RecordError.h"

#include "platform/ErrorReport.h"
#include "platform/Translate.h"

namespace nelvo::modeller {

void ReportRecordError(std::string_view text) {
  platform::ReportError(platform::tr(text));
}

}  // namespace nelvo::modeller
