// The ANSI code page in effect, derived from the user's locale: 932 (Japanese, Shift_JIS) for a
// Japanese locale or a Shift_JIS codeset, 1252 (Western) otherwise.
#pragma once

#include <string_view>

namespace platform {

inline constexpr int CODE_PAGE_JAPANESE = 932;
inline constexpr int CODE_PAGE_WESTERN = 1252;

// The code page of one locale name such as "ja_JP.UTF-8", "C" or "en_US.SJIS".
int code_page_for_locale(std::string_view locale_name);

// The code page of the locale in effect: the first non-empty of LC_ALL, LC_CTYPE and LANG.
int ansi_code_page();

}  // namespace platform
