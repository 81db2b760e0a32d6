// The parts of the common dialogs that need no windows: the filter list, the default extension
// and the colour dialog's custom colours.
#include "platform/common_dialogs.h"

namespace platform {

std::vector<FileFilter> parse_filter_list(std::string_view filter) {
    // Texts end at NUL; a missing final NUL ends the last text at the end of the data.
    auto next_text = [&filter]() {
        const std::size_t end = filter.find('\0');
        std::string_view text = filter.substr(0, end);
        filter = end == std::string_view::npos ? std::string_view{} : filter.substr(end + 1);
        return text;
    };
    std::vector<FileFilter> filters;
    while (!filter.empty()) {
        const std::string_view description = next_text();
        if (description.empty()) break;
        const std::string_view pattern = next_text();
        if (pattern.empty()) break;
        filters.push_back({std::string(description), std::string(pattern)});
    }
    return filters;
}

std::string apply_default_extension(std::string_view name, std::string_view default_extension) {
    const std::size_t slash = name.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    std::string result(name);
    if (!last.empty() && last.find('.') == std::string_view::npos && !default_extension.empty()) {
        result += '.';
        result += default_extension;
    }
    return result;
}

CustomColours& custom_colours() {
    // Kept for the whole run, as the colour dialog keeps its custom colours between showings.
    static CustomColours colours{};
    return colours;
}

}  // namespace platform
