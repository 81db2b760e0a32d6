// Opening a metafile for reading: only a regular file will do.
#pragma once

#include <string>

namespace viewer {

// Opens `path` for reading when it names a regular file (or a link to one) and returns its
// descriptor; -1 otherwise. Every pass reads the metafile again from its start, which a FIFO, a
// device or a socket cannot give, and a folder holds no lines. The open itself never waits: a FIFO
// without a writer would otherwise block it until one comes.
int open_regular_file(const std::string& path);

}  // namespace viewer
