// Saving a file through ReplacingFile: symbolic links keep leading to the saved file, temporary
// files of saves that can never end are cleared away, whatever stands at a temporary name is
// left alone, a device, FIFO or socket is never replaced, and a new file that cannot take the old
// one's permissions is not put in place.
#include "platform/replacing_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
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
    // A folder, and a link, of a temporary file's name are no temporary files; nor is a second
    // name (a hard link) of a file that has another, as a save's own file never has.
    fs::create_directory(root / temporary(ended, "5"));
    fs::create_symlink("survey.emf", root / temporary(ended, "6"));
    scratch.write("notes.txt", "kept");
    fs::create_hard_link(root / "notes.txt", root / temporary(ended, "7"));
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
    expected.insert({temporary(ended, "5"), temporary(ended, "6"), temporary(ended, "7"),
                     "notes.txt", "other"});
    EXPECT_EQ(names_in(root), expected);
    EXPECT_EQ(scratch.read("survey.emf"), NEW);
    EXPECT_TRUE(scratch.exists("other/" + temporary(ended, "0")));
}

// The number in a temporary name ".saving-<process>-<n>.tmp".
unsigned temporary_number(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    const std::size_t dash = name.rfind('-');
    const std::size_t dot = name.rfind(".tmp");
    EXPECT_TRUE(dash != std::string::npos && dot != std::string::npos && dot > dash + 1) << name;
    return static_cast<unsigned>(std::stoul(name.substr(dash + 1, dot - dash - 1)));
}

// The temporary name that the next save of this process tries first: the one after the name of a
// save started and dropped here.
std::string next_temporary_name(const fs::path& folder) {
    const ReplacingFile probe((folder / "probe.emf").string());
    EXPECT_FALSE(probe.failed()) << probe.failure();
    return temporary(::getpid(), std::to_string(temporary_number(probe.temporary_name()) + 1));
}

struct FileFacts {
    mode_t mode = 0;  // type and permissions
    ino_t inode = 0;
    dev_t device = 0;  // the node's own device number, for a device
    nlink_t links = 0;
    bool operator==(const FileFacts&) const = default;
};

// What lstat says of a name (not following a link); nothing when there is no such name.
std::optional<FileFacts> facts(const fs::path& name) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0) return std::nullopt;
    return FileFacts{status.st_mode, status.st_ino, status.st_rdev, status.st_nlink};
}

// A name that another user or program has put where the next save's temporary file would go: the
// save passes it over for another name and neither writes to it, nor changes it, nor removes it,
// nor waits on it. A FIFO is held open for reading here, as by a program reading from it, so that
// a save that wrongly opened it to write would not wait for ever but write into it.
TEST(ReplacingFile, WhatStandsAtATemporaryNameIsLeftAlone) {
    enum class Thing { hard_link, fifo, symbolic_link, dangling_link };
    const struct {
        const char* what;
        Thing thing;
    } cases[] = {
        {"a hard link to another file", Thing::hard_link},
        {"a FIFO", Thing::fifo},
        {"a symbolic link to another file", Thing::symbolic_link},
        {"a symbolic link to no file", Thing::dangling_link},
    };
    constexpr std::string_view OTHER = "another program's data";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDir scratch;
        const fs::path root = scratch.path();
        scratch.write("survey.emf", OLD);
        fs::permissions(root / "survey.emf", fs::perms(0640));
        scratch.write("other.dat", OTHER);
        fs::permissions(root / "other.dat", fs::perms(0600));
        const fs::path planted = root / next_temporary_name(root);
        int reader = -1;
        switch (c.thing) {
            case Thing::hard_link:
                fs::create_hard_link(root / "other.dat", planted);
                break;
            case Thing::fifo:
                ASSERT_EQ(::mkfifo(planted.c_str(), 0644), 0) << std::strerror(errno);
                reader = ::open(planted.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                ASSERT_GE(reader, 0) << std::strerror(errno);
                break;
            case Thing::symbolic_link:
                fs::create_symlink("other.dat", planted);
                break;
            case Thing::dangling_link:
                fs::create_symlink("nothing.dat", planted);
                break;
        }
        const std::set<std::string> before = names_in(root);
        const std::optional<FileFacts> planted_before = facts(planted);
        const std::optional<FileFacts> other_before = facts(root / "other.dat");

        EXPECT_EQ(save((root / "survey.emf").string(), NEW), "");

        EXPECT_EQ(scratch.read("survey.emf"), NEW);
        EXPECT_EQ(permissions(root / "survey.emf"), 0640);
        EXPECT_EQ(names_in(root), before);
        EXPECT_EQ(facts(planted), planted_before);
        EXPECT_EQ(facts(root / "other.dat"), other_before);
        EXPECT_EQ(scratch.read("other.dat"), OTHER);
        if (reader >= 0) {
            char byte = 0;
            EXPECT_EQ(::read(reader, &byte, 1), 0) << "the FIFO was written to";
            ::close(reader);
        }
        if (c.thing == Thing::symbolic_link || c.thing == Thing::dangling_link) {
            EXPECT_EQ(fs::read_symlink(planted),
                      c.thing == Thing::symbolic_link ? "other.dat" : "nothing.dat");
        }
    }
}

// LC_ALL set to `locale` while the object lives, which chooses the language of the menus and so
// of the texts of the failures.
class LocaleForTexts {
  public:
    explicit LocaleForTexts(const char* locale) {
        if (const char* all = std::getenv("LC_ALL")) before_ = all;
        ::setenv("LC_ALL", locale, 1);
    }
    ~LocaleForTexts() {
        if (before_) {
            ::setenv("LC_ALL", before_->c_str(), 1);
        } else {
            ::unsetenv("LC_ALL");
        }
    }
    LocaleForTexts(const LocaleForTexts&) = delete;
    LocaleForTexts& operator=(const LocaleForTexts&) = delete;

  private:
    std::optional<std::string> before_;
};

// A socket bound at `name`, as a server makes one; the descriptor, -1 when it cannot be.
int bind_socket(const fs::path& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = name.string();
    if (path.size() >= sizeof address.sun_path) return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

enum class Node { device, fifo, socket };

// Makes the node at `name`; for a socket its descriptor goes to `socket`. The system's reason
// when it cannot be made.
std::string make_node(Node node, const fs::path& name, int& socket) {
    switch (node) {
        case Node::device:  // as /dev/null
            if (::mknod(name.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) break;
            return {};
        case Node::fifo:
            if (::mkfifo(name.c_str(), 0644) != 0) break;
            return {};
        case Node::socket:
            socket = bind_socket(name);
            if (socket < 0) break;
            return {};
    }
    return std::strerror(errno);
}

// A save whose name is `node`, or a symbolic link to it: refused with `reason`, and the node,
// the link and the folders stay as they were. Renaming a new file over the node would turn it
// into a regular file (and a viewer run as root, given a link to /dev/null, would replace
// /dev/null). When the node cannot be made here, `why_not` says why and nothing is saved.
void expect_node_kept(Node node, bool through_link, const std::string& reason,
                      std::string& why_not) {
    SCOPED_TRACE(through_link ? "through a link" : "the name itself");
    const LocaleForTexts english("C");
    testsupport::ScratchDir scratch;
    const fs::path root = scratch.path();
    fs::create_directory(root / "nodes");
    const fs::path name = root / (through_link ? "nodes/survey.node" : "survey.emf");
    int socket = -1;
    why_not = make_node(node, name, socket);
    if (!why_not.empty()) return;
    if (through_link) fs::create_symlink("nodes/survey.node", root / "survey.emf");
    const std::set<std::string> before = names_in(root);
    const std::set<std::string> nodes_before = names_in(root / "nodes");
    const std::optional<FileFacts> node_before = facts(name);

    EXPECT_EQ(save((root / "survey.emf").string(), NEW), reason);

    EXPECT_EQ(facts(name), node_before);
    EXPECT_EQ(names_in(root), before);
    EXPECT_EQ(names_in(root / "nodes"), nodes_before);
    if (through_link) {
        EXPECT_EQ(fs::read_symlink(root / "survey.emf"), "nodes/survey.node");
    }
    if (socket >= 0) ::close(socket);
}

TEST(ReplacingFile, AFifoOrASocketIsNotReplaced) {
    const struct {
        Node node;
        const char* reason;
    } cases[] = {
        {Node::fifo, "A FIFO, not a regular file"},
        {Node::socket, "A socket, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        for (const bool through_link : {false, true}) {
            std::string why_not;
            expect_node_kept(c.node, through_link, c.reason, why_not);
            EXPECT_EQ(why_not, "");
        }
    }
}

// Under the Japanese menus the reason is Japanese, as the system's own reasons are there.
TEST(ReplacingFile, UnderTheJapaneseMenusTheReasonIsJapanese) {
    const LocaleForTexts japanese("ja_JP.UTF-8");
    EXPECT_EQ(platform::not_regular_file_reason(S_IFIFO),
              "FIFO であり、通常のファイルではありません");
    EXPECT_EQ(platform::not_regular_file_reason(S_IFCHR),
              "デバイスであり、通常のファイルではありません");
    EXPECT_EQ(platform::not_regular_file_reason(S_IFSOCK),
              "ソケットであり、通常のファイルではありません");
}

// The device is made in the test's own folder, like /dev/null, where the system lets the test
// make one (root, outside a container that forbids it).
TEST(ReplacingFile, ADeviceIsNotReplaced) {
    for (const bool through_link : {false, true}) {
        std::string why_not;
        expect_node_kept(Node::device, through_link, "A device, not a regular file", why_not);
        if (!why_not.empty()) GTEST_SKIP() << "no device can be made here: " << why_not;
    }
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
