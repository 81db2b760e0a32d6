// The ANSI code page from the locale environment.
#include "platform/code_page.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

// Keeps only letters and digits, lower-cased, so "Shift_JIS" and "SHIFT-JIS" both become
// "shiftjis".
std::string lower_alnum(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0) out += static_cast<char>(std::tolower(u));
    }
    return out;
}

bool is_shift_jis_codeset(std::string_view codeset) {
    static constexpr std::string_view names[] = {"sjis",  "shiftjis", "cp932",     "windows31j",
                                                 "ms932", "mskanji",  "windows932"};
    const std::string key = lower_alnum(codeset);
    return std::find(std::begin(names), std::end(names), key) != std::end(names);
}

}  // namespace

int code_page_for_locale(std::string_view locale_name) {
    // language[_territory][.codeset][@modifier]
    const std::size_t at = locale_name.find('@');
    // The '@' modifier is dropped. When there is no '@', find gives npos and substr keeps the
    // whole name.
    const std::string_view name = locale_name.substr(0, at);
    const std::size_t dot = name.find('.');
    const std::string_view codeset =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    // The language ends at the first '_' or '.', whichever comes first. For "ja_JP.UTF-8" it is
    // "ja" with codeset "UTF-8", which gives 932; for "C" it is "C", which gives 1252.
    const std::string_view language = name.substr(0, std::min(name.find('_'), dot));
    if (language == "ja" || language == "japanese" || is_shift_jis_codeset(codeset)) {
        return CODE_PAGE_JAPANESE;
    }
    return CODE_PAGE_WESTERN;
}

int ansi_code_page() {
    // The first set, non-empty variable decides alone, even when its locale is not Japanese.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return code_page_for_locale(value);
    }
    return CODE_PAGE_WESTERN;
}

}  // namespace platform
