// The console: standard input and standard output as line files, and the pause.
//
// Console output is written at once on a terminal and otherwise buffered, but always emptied
// before console input is read, before a pause text, before an error line and at the end of the
// run. A console write that waits (a full pipe, also a non-blocking one) gives way to Ctrl-C,
// SIGTERM and SIGHUP: the run then ends by that signal. Its closing writes the console output
// still held back as far as the console takes it without waiting (all of it on a regular file or
// a terminal), and drops the rest.
#pragma once

#include <string_view>

#include "recordio/sequential_file.h"

namespace recordio {

// Standard input and standard output, each with DEFAULT_RECORD_LENGTH; never cut, rewound or
// ended.
SequentialFile& console_input();
SequentialFile& console_output();

// Shows text without a line end and waits for one line of standard input, which is discarded.
// Ends at once when standard input is at its end or cannot be read (a folder); the run goes on.
void pause_prompt(std::string_view text);

}  // namespace recordio
