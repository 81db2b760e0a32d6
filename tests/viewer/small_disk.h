// A disk too small for what is saved on it: a tmpfs of its own, and a plot whose output outgrows
// it.
#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace viewer_test {

// A tmpfs of its own, mounted on a folder, with the options given (only root may mount).
class SmallDisk {
  public:
    SmallDisk(const std::filesystem::path& folder, const std::string& options) : folder_(folder) {
        std::filesystem::create_directory(folder_);
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount(folder_.c_str());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    void make_read_only() {
        ASSERT_EQ(::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
    }

  private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

// A plot of `draws` lines in free format, over all fifteen pens: its export takes some 20 bytes
// a line.
inline std::string long_plot(int draws) {
    std::string plot = "0 0 2 3\n";
    for (int i = 1; i <= draws; ++i) {
        plot += std::to_string(i % 1000 * 10) + " " + std::to_string(i % 997 * 10) + " " +
                std::to_string(i / 50 % 15 + 1) + " 2\n";
    }
    return plot + "0 0 0 999\n";
}

}  // namespace viewer_test
