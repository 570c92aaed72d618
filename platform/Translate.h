#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/Format.h"

namespace nelvo::platform {

// The gettext domain of the system's catalogues: <localeDir>/<language>/LC_MESSAGES/nelvo.mo.
inline constexpr const char* kTextDomain = "nelvo";

// Binds the domain to `localeDir` with UTF-8 texts. An empty `languageCode`
// takes the language from the environment (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG); "de" or "fr" chooses it. Only the message category of the process
// locale changes, so numbers keep "C" rules. Call it once at start, before
// other threads run; tr works without it. False when the binding failed.
bool InitTranslation(const std::string& localeDir, const std::string& languageCode = {});

// The translation of a source text, the text itself when no catalogue has it.
std::string tr(std::string_view text);

// Format with a translated pattern, so translators may reorder items ("%1:s %0:s").
inline std::string trFormat(std::string_view pattern, std::initializer_list<FormatArg> args = {}) {
  return Format(tr(pattern), args);
}

}  // namespace nelvo::platform
