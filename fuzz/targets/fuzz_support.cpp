/*
 * Turns every recordio run error into a thrown RunError and keeps each fuzz input in one scratch
 * file inside a folder made once per process. file_holding rewrites that file with the new bytes,
 * opens it through recordio only the first time a record length is asked for, and rewinds the
 * cached handle before returning it. scratch_path gives the same path to readers that open files
 * themselves, and broken prints the failed promise to stderr and aborts.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>

namespace fuzz {

namespace {

// The message is dropped: only the error number reaches the catch blocks of the targets.
[[noreturn]] void throw_run_error(recordio::IoError number, std::string_view) {
    throw RunError{number};
}

// One folder per process, removed at exit: in memory where the system has such a folder, since
// a disk file system may write a file out each time it is emptied and refilled.
std::filesystem::path temporary_folder() {
    std::error_code ignored;
    if (std::filesystem::is_directory("/dev/shm", ignored)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

const std::filesystem::path& scratch_dir() {
    // Made on first use only; the handler registered inside removes the folder and all it holds at
    // process exit, ignoring any error.
    static const std::filesystem::path dir = [] {
        // mkdtemp fills in the six X's in place, so pattern becomes the path of the folder it
        // created.
        std::string pattern = (temporary_folder() / "fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) broken("a scratch folder can be made");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch_dir(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

void replace_content(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) broken("the scratch file can be written");
    // A write may store fewer bytes than asked, so the loop drops what was written and retries the
    // rest; zero or a failure aborts.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n <= 0) broken("the scratch file can be written");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
}

}  // namespace

}  // namespace fuzz

// Before the first input: every run error throws.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    recordio::set_run_error_handler(fuzz::throw_run_error);
    return 0;
}

namespace fuzz {

bool is_one_of(const RunError& error, std::initializer_list<recordio::IoError> allowed) {
    for (const recordio::IoError number : allowed) {
        if (error.number == number) return true;
    }
    return false;
}

const std::string& scratch_path() {
    static const std::string path = (scratch_dir() / "input").string();
    return path;
}

recordio::SequentialFile& file_holding(std::string_view bytes, int record_length) {
    static std::map<int, recordio::SequentialFile*> files;
    // operator[] inserts a null entry for a record length not seen before, which is opened once
    // below and then reused.
    recordio::SequentialFile*& file = files[record_length];
    const std::string path = scratch_path();
    replace_content(path, bytes);
    if (file == nullptr) file = &recordio::open_file(path, record_length);
    // Rewinding every time puts a reused handle back at the start of the content just written.
    recordio::rewind(*file);
    return *file;
}

void broken(const char* promise) {
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz
