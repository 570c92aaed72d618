#pragma once

#include <string_view>

namespace nelvo::modeller {

// A record that failed to read or write: the operator sees the text in a
// window captioned "Error", and the operation goes on with what it has.
void ReportRecordError(std::string_view text);

}  // namespace nelvo::modeller
