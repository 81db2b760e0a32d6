// Plays one program test case held as a folder:
//   <deliverable>/<case>/stdin           the answers typed (optional)
//   <deliverable>/<case>/given/...       files in the working directory before the run (optional)
//   <deliverable>/<case>/expect/stdout   the whole console output, byte for byte
//   <deliverable>/<case>/expect/status   the exit status (optional, 0 when absent)
//   <deliverable>/<case>/expect/files/.. files that must hold exactly these bytes after the run
// Usage: program_case CASE_DIR. Exit status 0 when everything matches.
#include <filesystem>
#include <iostream>
#include <string>

#include "program_run.h"

namespace fs = std::filesystem;
using testsupport::read_file;

namespace {

// Shows bytes readably: a carriage return as \r, a newline as \n followed by a real line break so
// lines stay apart, and other control bytes and DEL as \x with two lowercase hex digits, byte 27
// as \x1b.
std::string visible(const std::string& text) {
    std::string shown;
    for (unsigned char c : text) {
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n\n";
        } else if (c < 32 || c == 127) {
            shown += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) +
                     std::string(1, "0123456789abcdef"[c & 15]);
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

bool same(const std::string& what, const std::string& expected, const std::string& actual) {
    if (expected == actual) return true;
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    const std::size_t line_start = expected.rfind('\n', at == 0 ? 0 : at - 1);
    // Both excerpts start at the beginning of the expected line that holds that byte: for expected
    // "ab\ncd" and actual "ab\ncx", at is 4, the newline is at 2, and both show from 3, "cd"
    // against "cx".
    const std::size_t from = (line_start == std::string::npos || at == 0) ? 0 : line_start + 1;
    std::cerr << what << " differs at byte " << at << "\n--- expected from there:\n"
              << visible(expected.substr(from, 400)) << "\n--- actual from there:\n"
              << visible(actual.substr(from, 400)) << "\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: program_case CASE_DIR\n";
        return 2;
    }
    const fs::path case_dir = argv[1];
    // The case folder's parent names the deliverable, so a case must sit directly inside its
    // deliverable's folder.
    const std::string deliverable = case_dir.parent_path().filename().string();
    testsupport::ScratchDir dir;
    if (fs::exists(case_dir / "given")) {
        fs::copy(case_dir / "given", dir.path(), fs::copy_options::recursive);
    }
    // A missing stdin file reads as empty, so the run gets no input.
    const auto result = testsupport::run_program(deliverable, dir, read_file(case_dir / "stdin"));
    bool ok = true;
    if (result.timed_out) {
        std::cerr << "the run did not end in time\n";
        ok = false;
    }
    int expected_status = 0;
    if (fs::exists(case_dir / "expect/status")) {
        // std::stoi skips leading whitespace and stops at the trailing newline; a file that does
        // not start with a number throws.
        expected_status = std::stoi(read_file(case_dir / "expect/status"));
    }
    if (result.status != expected_status) {
        std::cerr << "exit status " << result.status << ", expected " << expected_status << "\n";
        ok = false;
    }
    // same comes before && so its difference is always printed, even after an earlier check
    // failed.
    ok = same("standard output", read_file(case_dir / "expect/stdout"), result.out) && ok;
    const fs::path files = case_dir / "expect/files";
    if (fs::exists(files)) {
        for (const auto& entry : fs::recursive_directory_iterator(files)) {
            // Only listed regular files are compared; other files the run leaves behind are not
            // checked.
            if (!entry.is_regular_file()) continue;
            const std::string relative = fs::relative(entry.path(), files).string();
            if (!dir.exists(relative)) {
                std::cerr << "file " << relative << " is missing\n";
                ok = false;
                continue;
            }
            ok = same("file " + relative, read_file(entry.path()), dir.read(relative)) && ok;
        }
    }
    return ok ? 0 : 1;
}
