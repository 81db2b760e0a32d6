/*
 * Makes a fresh folder with mkdtemp, writes files into it in binary mode, and deletes the folder
 * with all its contents on destruction, ignoring any removal error.
 */
#include "temp_file.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace viewer_test {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "viewer_test_XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern then holds the new folder's path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::write(const std::string& name, std::string_view content) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return file.string();
}

}  // namespace viewer_test
