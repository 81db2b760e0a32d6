/*
 * Checks that locale names map to code page 932 or 1252, and that the code page taken from the
 * environment follows LC_ALL, then LC_CTYPE, then LANG, skipping any variable that is set but
 * empty. LocaleEnvironment saves the three variables when it is built and restores them when it is
 * destroyed, so the precedence cases can overwrite them freely.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/code_page.h"

namespace {

using platform::ansi_code_page;
using platform::code_page_for_locale;

// The cases show that 932 comes from either the language "ja" or a Shift_JIS-style charset.
// "en_US.SJIS" and "de_DE.sjis@euro" match by charset, and "ja_JP.eucJP" and "ja" match by
// language. "jam_JM" gives 1252, so "ja" must be the whole language code, and "en_JP.UTF-8" gives
// 1252, so the territory alone does not count. Empty, "C" and other charsets fall back to 1252.
TEST(CodePage, LocaleNames) {
    const struct {
        const char* locale;
        int code_page;
    } cases[] = {
        {"ja_JP.UTF-8", 932},    {"ja_JP.utf8", 932},
        {"ja_JP", 932},          {"ja", 932},
        {"ja_JP.eucJP", 932},    {"ja_JP.SJIS", 932},
        {"en_US.SJIS", 932},     {"C.Shift_JIS", 932},
        {"C.CP932", 932},        {"de_DE.sjis@euro", 932},
        {"japanese", 932},       {"C", 1252},
        {"POSIX", 1252},         {"C.UTF-8", 1252},
        {"en_US.UTF-8", 1252},   {"jam_JM", 1252},
        {"de_DE@euro", 1252},    {"", 1252},
        {"zh_CN.GB18030", 1252}, {"en_JP.UTF-8", 1252},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(code_page_for_locale(c.locale), c.code_page) << c.locale;
    }
}

// Sets LC_ALL, LC_CTYPE and LANG for one case and puts them back afterwards.
class LocaleEnvironment {
  public:
    // Records only the variables that are set, so an unset one stays an empty optional and the
    // destructor unsets it rather than setting it to an empty string.
    LocaleEnvironment() {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(NAMES[i]);
            if (value != nullptr) saved_[i] = value;
        }
    }
    ~LocaleEnvironment() {
        for (int i = 0; i < 3; ++i) set(NAMES[i], saved_[i]);
    }
    // A present value is written even when it is empty, with overwrite on. An absent value removes
    // the variable, which is how the cases tell "unset" from "".
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // The order here is the index order of saved_, so the constructor and destructor pair each
    // name with its saved value.
    static constexpr const char* NAMES[3] = {"LC_ALL", "LC_CTYPE", "LANG"};

  private:
    std::optional<std::string> saved_[3];
};

TEST(CodePage, EnvironmentPrecedence) {
    // none means the variable is unset, while "" means it is set to an empty string.
    const std::optional<std::string> none;
    const struct {
        std::optional<std::string> lc_all, lc_ctype, lang;
        int code_page;
    } cases[] = {
        {none, none, "ja_JP.UTF-8", 932},
        {none, none, "en_US.UTF-8", 1252},
        {none, none, none, 1252},
        {"", "", "ja_JP.UTF-8", 932},      // empty values do not count
        {"C", none, "ja_JP.UTF-8", 1252},  // LC_ALL wins
        {"ja_JP.UTF-8", none, "en_US.UTF-8", 932},
        {none, "ja_JP.SJIS", "C", 932},  // LC_CTYPE before LANG
        {none, "en_GB.UTF-8", "ja_JP.UTF-8", 1252},
    };
    // Must be built before the first set call, so the test's changes are undone when it leaves
    // scope, even after a failed expectation.
    LocaleEnvironment keep;
    for (const auto& c : cases) {
        LocaleEnvironment::set("LC_ALL", c.lc_all);
        LocaleEnvironment::set("LC_CTYPE", c.lc_ctype);
        LocaleEnvironment::set("LANG", c.lang);
        EXPECT_EQ(ansi_code_page(), c.code_page)
            << c.lc_all.value_or("-") << " " << c.lc_ctype.value_or("-") << " "
            << c.lang.value_or("-");
    }
}

}  // namespace
