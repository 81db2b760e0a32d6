#include "recordio/run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>

namespace recordio {
namespace {

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// The state the handler touches: the signal that arrived, and whether a write that gives way to
// it is running.
volatile std::sig_atomic_t pending_signal = 0;
volatile std::sig_atomic_t yielding_write = 0;

extern "C" void note_ending_signal(int signal) {
    if (pending_signal != 0) {
        // A second signal before the run could act on the first, or after the closing of the
        // files (during it they are held): end now. Both calls are async-signal-safe; the raised
        // signal is delivered when the handler returns.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    pending_signal = signal;
    if (yielding_write != 0) ::alarm(1);  // async-signal-safe; see YieldingWrite
}

// The alarm only has to interrupt a waiting write: its handler does nothing.
extern "C" void wake_waiting_write(int) {}

sigset_t ending_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : ENDING_SIGNALS) sigaddset(&set, signal);
    return set;
}

// Whether the run acts on the signal: its handler is the run's. One ignored when the run started
// has none; while it is held it still waits like the others (the system keeps a blocked signal
// even when ignored), but it is not the run's to take.
bool noted_by_the_run(int signal) {
    struct sigaction now {};
    return ::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == note_ending_signal;
}

// The ending signal that arrived while they were held and not before (one blocked before the hold
// is not the run's to take, nor one ignored): the lowest-numbered, when several did, as the order
// in which they came is not kept. 0 when none did.
int held_back_signal(const sigset_t& blocked_before) {
    sigset_t waiting;
    if (::sigpending(&waiting) != 0) return 0;
    const sigset_t ending = ending_signal_set();
    for (int signal = 1; signal < NSIG; ++signal) {
        if (sigismember(&ending, signal) == 1 && sigismember(&waiting, signal) == 1 &&
            sigismember(&blocked_before, signal) != 1 && noted_by_the_run(signal)) {
            return signal;
        }
    }
    return 0;
}

void occupy_closed_standard_descriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is this one, since the ones below it are open by now.
        if (::open("/dev/null", O_RDWR) != fd) std::_Exit(1);  // no safe way to go on
    }
}

void install_ending_handlers() {
    struct sigaction action {};
    action.sa_handler = note_ending_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a waiting console read returns with EINTR
    for (int signal : ENDING_SIGNALS) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
    // The alarm bounds a write's wait only if its signal gets through: a parent may have left it
    // blocked, as the mask outlives exec.
    action.sa_handler = wake_waiting_write;
    ::sigaction(SIGALRM, &action, nullptr);
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    ::sigprocmask(SIG_UNBLOCK, &alarm, nullptr);
}

// Whether the descriptor is ready for `events` at once (or holds an error that the read or
// write will meet).
bool ready_at_once(int fd, short events) {
    pollfd ready{fd, events, 0};
    int n = 0;
    while ((n = ::poll(&ready, 1, 0)) < 0 && errno == EINTR) {
    }
    return n != 0;  // ready, or a failure the read or write itself will meet
}

}  // namespace

void prepare_run_process() {
    occupy_closed_standard_descriptors();
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    install_ending_handlers();
}

int pending_ending_signal() {
    return pending_signal;
}

bool console_input_ready() {
    return ready_at_once(STDIN_FILENO, POLLIN);
}

ssize_t write_without_waiting(int fd, const char* data, std::size_t size) {
    if (!ready_at_once(fd, POLLOUT)) {
        errno = EAGAIN;
        return -1;
    }
    ::alarm(1);  // its signal ends a write that took part and then waits
    const ssize_t n = ::write(fd, data, std::min<std::size_t>(size, PIPE_BUF));
    const int error = errno;
    ::alarm(0);
    errno = error;
    return n;
}

bool wait_for_descriptor(int fd, short events) {
    // The ending signals stay blocked from the check to the wait, and ppoll unblocks them
    // atomically, so one that arrives in between interrupts the wait instead of being missed.
    const sigset_t ending = ending_signal_set();
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &ending, &before);
    pollfd ready{fd, events, 0};
    while (pending_signal == 0) {
        if (::ppoll(&ready, 1, nullptr, &before) >= 0 || errno != EINTR) break;
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return pending_signal == 0;
}

void wait_for_descriptor_whatever_comes(int fd, short events) {
    pollfd ready{fd, events, 0};
    while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
    }
}

YieldingWrite::YieldingWrite(bool active) : active_(active) {
    if (active_) yielding_write = 1;
}

YieldingWrite::~YieldingWrite() {
    if (!active_) return;
    yielding_write = 0;
    if (pending_signal != 0) ::alarm(0);
}

EndingSignalsHeld::EndingSignalsHeld() : before_() {
    const sigset_t ending = ending_signal_set();
    ::sigprocmask(SIG_BLOCK, &ending, &before_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
    if (pending_signal == 0) pending_signal = held_back_signal(before_);
    if (pending_signal == 0) ::sigprocmask(SIG_SETMASK, &before_, nullptr);
}

void end_by_signal(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    std::_Exit(128 + signal);
}

}  // namespace recordio
