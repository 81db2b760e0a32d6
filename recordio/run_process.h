// What a console run needs from its process: standard descriptors that no data file can take,
// write failures reported rather than fatal, and the signals that end a run from outside.
//
// SIGINT, SIGTERM and SIGHUP (Ctrl-C, a SIGTERM at logout, the terminal going away) are only
// noted by their handler, installed without SA_RESTART so that a read or write waiting on the
// console returns with EINTR; the run acts on them in its own flow, at the next console wait,
// console write or buffer exchange with a file, by flushing and closing every file as a run
// error does and then ending by the same signal with its default action. A second such signal
// before that ends the process at once; one during the closing of the files waits until every
// file is written, cut and closed, and the process then ends by the first (by the lowest-numbered
// when they all came during that closing). A signal ignored when the run starts (nohup, a
// background job) stays ignored.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstddef>

namespace recordio {

// Makes the process ready for a run; called once, before the first file is opened. Opens
// /dev/null onto each of descriptors 0, 1 and 2 that is closed, so a data file can never be
// opened on one of them (console output then goes nowhere and console input is at its end);
// ignores SIGPIPE and SIGXFSZ, so that a write to a console pipe whose reader has gone, or one
// that crosses the file-size limit (EFBIG), fails like any other write; installs the handler of
// the ending signals, and that of the alarm that bounds a console write's wait (YieldingWrite,
// write_without_waiting), whose signal it lets through.
void prepare_run_process();

// The ending signal that has arrived and not been acted on, or 0.
int pending_ending_signal();

// Whether standard input holds something to read (or its end, or an error) at once.
bool console_input_ready();

// One write of what the descriptor takes without waiting, for the output that a run still writes
// once an ending signal has come: -1 with EAGAIN when it has no room now; otherwise at most
// PIPE_BUF bytes (what a pipe with room takes whole), and a descriptor that takes part of them and
// then waits (a terminal whose output is stopped) is made to return within a second.
ssize_t write_without_waiting(int fd, const char* data, std::size_t size);

// Waits until the descriptor is ready for `events` (POLLIN: something to read, or its end or an
// error; POLLOUT: room to write, or an error) or an ending signal arrives; a signal that arrives
// just before the wait is not missed. Returns false when a signal ended the wait.
bool wait_for_descriptor(int fd, short events);

// The same wait, deaf to the ending signals: for the closing that one of them has started.
void wait_for_descriptor_whatever_comes(int fd, short events);

// Marks a write that gives way to the ending signals, for as long as it lives. A signal that
// arrives between the write's last look at the signals and the system call that then waits for a
// reader would go unseen until the reader reads; so while such a write runs, the handler also sets
// an alarm, whose own signal (caught, doing nothing) ends that wait within a second. Leaving the
// write cancels the alarm. `active` false marks nothing: a write that carries on whatever comes.
class YieldingWrite {
  public:
    explicit YieldingWrite(bool active);
    ~YieldingWrite();
    YieldingWrite(const YieldingWrite&) = delete;
    YieldingWrite& operator=(const YieldingWrite&) = delete;

  private:
    bool active_;
};

// Holds the ending signals for as long as it lives: the closing of the data files, which must not
// be stopped between a file's write and its cut, nor leave a file whose last flush ended inside a
// line without the rest. A signal that arrives meanwhile waits. At the end of the hold the signals
// are let through again, unless one was being acted on before it, or one arrived during the hold:
// that one is then the pending ending signal (of several that arrived during the hold, the
// lowest-numbered: SIGHUP, SIGINT, SIGTERM), the run goes on to tell what the closing found, and
// the process ends by it (end_by_signal), the others still held.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t before_;
};

// Ends the process by the signal's default action, as if the handler had never been installed;
// the exit status is 128 + the signal number only should that action not end the process.
[[noreturn]] void end_by_signal(int signal);

}  // namespace recordio
