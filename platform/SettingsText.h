#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nelvo::platform {

// The text of a settings file as its bytes hold it, in UTF-8: a UTF-8
// byte-order mark is dropped, UTF-16 with its mark (either byte order) is
// converted. Nothing when the bytes are no text a settings file can hold
// (control bytes such as NUL, a broken UTF-16 sequence, lines of text
// without any section), so such a file is never taken for an empty one.
std::optional<std::string> SettingsText(std::string_view bytes);

}  // namespace nelvo::platform
