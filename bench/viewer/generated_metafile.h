// A generated plot metafile for the viewer's benchmarks.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace viewer_bench {

inline constexpr long RECORD_COUNT = 10'000'000;
inline constexpr long RECORDS_PER_PAGE = 100'000;

// Writes RECORD_COUNT records into the temporary folder under `name`: moves and draws with
// coordinates up to six digits, some negative, pens 1 to 16 (each kept for `pen_run` records), a
// page end every RECORDS_PER_PAGE records and 999 at the end. The file's path, or "" when it
// cannot be written.
inline std::string generate_metafile(const std::string& name, long pen_run) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return {};
    unsigned state = 12345;
    for (long i = 0; i < RECORD_COUNT; ++i) {
        state = state * 1103515245u + 12345u;
        const int x = static_cast<int>((state >> 8) % 400000) - 20000;
        state = state * 1103515245u + 12345u;
        const int y = static_cast<int>((state >> 8) % 280000) - 20000;
        const int pen = static_cast<int>(i / pen_run % 16) + 1;
        int code = (i % 7 == 0) ? 3 : 2;
        if (i % RECORDS_PER_PAGE == RECORDS_PER_PAGE - 1) code = -3;
        if (i == RECORD_COUNT - 1) code = 999;
        std::fprintf(out, "%8d%8d%4d%5d\r\n", x, y, pen, code);
    }
    std::fclose(out);
    return path;
}

}  // namespace viewer_bench
