// Saving a file through ReplacingFile: symbolic links keep leading to the saved file, temporary
// files of saves that can never end are cleared away, and a new file that cannot take the old
// one's permissions is not put in place.
#include "platform/replacing_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "program_run.h"
#include "refused_call.h"

namespace {

namespace fs = std::filesystem;
using platform::ReplacingFile;
using testsupport::names_in;

// Saves `bytes` under `name`; the failure's text, empty when the save succeeded.
std::string save(const std::string& name, std::string_view bytes) {
    ReplacingFile file(name);
    file.append(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    const bool committed = file.commit();
    EXPECT_EQ(committed, !file.failed()) << name;
    return file.failure();
}

mode_t permissions(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return status.st_mode & 07777;
}

constexpr std::string_view OLD = "the file saved before";
constexpr std::string_view NEW = "the file saved now";

// A save over a symbolic link replaces the file that the link leads to, through every link of a
// chain, each relative link read from its own folder; the links stay as they were, and no
// folder keeps a temporary file.
TEST(ReplacingFile, ASaveOverASymbolicLinkReplacesTheFileItLeadsTo) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it holds
        std::string saved_to;                                    // the file the save replaces
        bool old_file = true;
    } cases[] = {
        {"a link beside its file", {{"work/plot.emf", "stored.emf"}}, "work/stored.emf"},
        {"a link into another folder", {{"work/plot.emf", "../store/plot.emf"}}, "store/plot.emf"},
        {"an absolute link", {{"work/plot.emf", "@/store/plot.emf"}}, "store/plot.emf"},
        {"a chain of links, each relative to its own folder",
         {{"work/plot.emf", "../store/latest.emf"}, {"store/latest.emf", "old/plot.emf"}},
         "store/old/plot.emf"},
        // Opening the link to write would create the file it names; the save does the same.
        {"a link to a file not made yet",
         {{"work/plot.emf", "../store/plot.emf"}},
         "store/plot.emf",
         false},
    };
    for (const auto& c : cases) {
        testsupport::ScratchDir scratch;
        const fs::path root = scratch.path();
        fs::create_directories(root / "work");
        fs::create_directories(root / "store/old");
        if (c.old_file) {
            scratch.write(c.saved_to, OLD);
            fs::permissions(root / c.saved_to, fs::perms(0640));
        }
        // "@" stands for the scratch folder, for absolute links.
        const auto link_text = [&root](const std::string& holds) {
            return holds.front() == '@' ? root.string() + holds.substr(1) : holds;
        };
        for (const auto& [link, holds] : c.links) fs::create_symlink(link_text(holds), root / link);
        const char* const folders[] = {"work", "store", "store/old"};
        std::map<std::string, std::set<std::string>> expected;
        for (const char* folder : folders) expected[folder] = names_in(root / folder);
        // Only the file that the links lead to may be new, in its own folder.
        const fs::path saved(c.saved_to);
        expected[saved.parent_path().string()].insert(saved.filename().string());

        EXPECT_EQ(save((root / "work/plot.emf").string(), NEW), "") << c.what;

        EXPECT_EQ(scratch.read(c.saved_to), NEW) << c.what;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root / c.saved_to))) << c.what;
        if (c.old_file) {
            EXPECT_EQ(permissions(root / c.saved_to), 0640) << c.what;
        }
        for (const auto& [link, holds] : c.links) {
            ASSERT_TRUE(fs::is_symlink(root / link)) << c.what << ": " << link;
            EXPECT_EQ(fs::read_symlink(root / link).string(), link_text(holds)) << c.what;
        }
        for (const char* folder : folders) {
            EXPECT_EQ(names_in(root / folder), expected[folder]) << c.what << ": " << folder;
        }
    }
}

// A process that waits, alive, until it is ended.
class LiveProcess {
  public:
    LiveProcess() {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::pause();
            std::_Exit(0);
        }
    }
    ~LiveProcess() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    LiveProcess(const LiveProcess&) = delete;
    LiveProcess& operator=(const LiveProcess&) = delete;
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_;
};

// The id of a process that has ended and been waited for: no process has it (ids are handed
// out in turn, and it comes round again only after millions of others).
pid_t ended_process() {
    const pid_t child = ::fork();
    if (child == 0) std::_Exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

std::string temporary(pid_t process, std::string_view number) {
    return ".saving-" + std::to_string(process) + "-" + std::string(number) + ".tmp";
}

// A save ended by SIGKILL or a crash leaves its temporary file; the next save into that folder
// removes it. It keeps the temporary files of saves still running (their process runs, or
// holds its file's lock, as one on another machine would), and every other name.
TEST(ReplacingFile, TemporaryFilesOfEndedProcessesAreRemoved) {
    testsupport::ScratchDir scratch;
    const fs::path root = scratch.path();
    const LiveProcess live;
    const pid_t ended = ended_process();
    const pid_t other_ended = ended_process();
    const std::string e = std::to_string(ended);
    const std::set<std::string> removed = {temporary(ended, "0"), temporary(ended, "17"),
                                           temporary(other_ended, "4294967295")};
    const std::set<std::string> kept = {
        temporary(live.pid(), "0"),  // a save under way
        temporary(1, "3"),           // the first process runs as long as the system
        temporary(ended, "9"),       // locked below, as by a save elsewhere
        // Names of another pattern.
        ".saving-0" + e + "-0.tmp", ".saving-" + e + "-00.tmp", ".saving-" + e + "-0.tmp~",
        "x.saving-" + e + "-0.tmp", ".saving-" + e + "-.tmp", ".saving-" + e + "-0-1.tmp",
        ".saving--0.tmp", ".saving-" + e + "-4294967296.tmp", ".saving-" + e + "-x.tmp",
        "survey.emf"};
    for (const std::string& name : removed) scratch.write(name, "left by a save");
    for (const std::string& name : kept) scratch.write(name, "kept");
    // A folder, and a link, of a temporary file's name are no temporary files.
    fs::create_directory(root / temporary(ended, "5"));
    fs::create_symlink("survey.emf", root / temporary(ended, "6"));
    // A temporary file in another folder belongs to saves into that folder.
    fs::create_directory(root / "other");
    scratch.write("other/" + temporary(ended, "0"), "left by a save");

    const std::string locked_name = (root / temporary(ended, "9")).string();
    const int locked = ::open(locked_name.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(locked, 0);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);
    EXPECT_EQ(save((root / "survey.emf").string(), NEW), "");
    ::close(locked);

    std::set<std::string> expected = kept;
    expected.insert({temporary(ended, "5"), temporary(ended, "6"), "other"});
    EXPECT_EQ(names_in(root), expected);
    EXPECT_EQ(scratch.read("survey.emf"), NEW);
    EXPECT_TRUE(scratch.exists("other/" + temporary(ended, "0")));
}

constexpr int NO_FILTER = 2;  // the child's status when it cannot install its filter

// In a child process whose fchmod() always fails with EPERM (a file system that keeps no
// permissions refuses them so): a save over a file whose permissions the new file must take.
// The child writes the save's failure to `out`.
[[noreturn]] void save_without_fchmod(const std::string& name, int out) {
    if (!testsupport::refuse_system_call(SYS_fchmod, EPERM)) {
        const std::string reason = std::strerror(errno);
        if (::write(out, reason.data(), reason.size()) < 0) std::_Exit(3);
        std::_Exit(NO_FILTER);
    }
    ReplacingFile file(name);
    file.append(std::span(reinterpret_cast<const std::uint8_t*>(NEW.data()), NEW.size()));
    const std::string failure = file.commit() ? std::string("committed") : file.failure();
    if (::write(out, failure.data(), failure.size()) != static_cast<ssize_t>(failure.size()))
        std::_Exit(3);
    std::_Exit(0);
}

TEST(ReplacingFile, ANewFileThatCannotTakeTheOldPermissionsIsNotPutInPlace) {
    testsupport::ScratchDir scratch;
    const fs::path root = scratch.path();
    scratch.write("survey.emf", OLD);
    fs::permissions(root / "survey.emf", fs::perms(0604));
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        save_without_fchmod((root / "survey.emf").string(), pipe_ends[1]);
    }
    ::close(pipe_ends[1]);
    std::string failure;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        failure.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe_ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Where the system takes no seccomp filters (a container that forbids them), the failure
    // cannot be staged.
    if (WIFEXITED(status) && WEXITSTATUS(status) == NO_FILTER)
        GTEST_SKIP() << "no seccomp filter can be installed here: " << failure;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(failure, std::strerror(EPERM));
    EXPECT_EQ(names_in(root), std::set<std::string>{"survey.emf"});
    EXPECT_EQ(scratch.read("survey.emf"), OLD);
    EXPECT_EQ(permissions(root / "survey.emf"), 0604);
}

}  // namespace
