// Dialog 107, the page dialog of the display: next page, or stay at this one.
#pragma once

#include <string_view>

#include "platform/dialog.h"

namespace viewer {

inline constexpr int NEXT_PAGE_BUTTON = 1006;
inline constexpr int STAY_BUTTON = 1007;
inline constexpr int PAGE_NUMBER_TEXT = 1009;

inline constexpr std::string_view NEXT_PAGE_TEXT = "次ページ";
inline constexpr std::string_view STAY_TEXT = "表示確定";

const platform::DialogTemplate& page_dialog_template();

}  // namespace viewer
