#include "platform/Translate.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace nelvo::platform {

namespace {

bool IsPlainCLocale(const char* name) {
  return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

}  // namespace

bool InitTranslation(const std::string& localeDir, const std::string& languageCode) {
  if (!languageCode.empty())
    setenv("LANGUAGE", languageCode.c_str(), 1);
  // gettext ignores LANGUAGE under the plain "C" locale, and the user's own
  // locale may not be installed: C.UTF-8 always is and translates nothing.
  if (IsPlainCLocale(std::setlocale(LC_MESSAGES, ""))) {
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
  // Binding again also drops gettext's cache of earlier look-ups.
  bool bound = bindtextdomain(kTextDomain, localeDir.c_str()) != nullptr;
  return bind_textdomain_codeset(kTextDomain, "UTF-8") != nullptr && bound;
}

std::string tr(std::string_view text) {
  // gettext answers "" with the catalogue's header.
  if (text.empty())
    return {};
  std::string source(text);
  return dgettext(kTextDomain, source.c_str());
}

}  // namespace nelvo::platform
