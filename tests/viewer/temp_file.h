// Scratch files for viewer tests, removed with the fixture.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace viewer_test {

// A fresh empty folder under the system's temporary folder, removed by the destructor.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `content` byte for byte to `name` inside the folder; returns its full path.
    std::string write(const std::string& name, std::string_view content) const;

  private:
    std::filesystem::path path_;
};

}  // namespace viewer_test
