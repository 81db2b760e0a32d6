// The normal end of a console run.
//
// A program that returns from main without end_run() gets the same closing from an exit handler.
#pragma once

namespace recordio {

// The normal end of a run: every file flushed and closed, console output flushed, exit status 0.
// A file whose buffered lines cannot be written at the closing gets its IO-09 error line there
// (on standard error where the console does not take it), the other files are still flushed and
// closed, and the exit status is 1; or the process ends by an ending signal that came.
[[noreturn]] void end_run();

}  // namespace recordio
