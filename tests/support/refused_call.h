// A system call that fails, in a child process that a test starts: a seccomp filter that makes
// every call of it fail with an error of the test's choosing, as a file system or a kernel that
// refuses it would (a FUSE file system that cuts no file, one that keeps no permissions).
#pragma once

namespace testsupport {

// Installs, for this process and every program it then starts, a filter under which every call
// of the system call `number` (SYS_ftruncate, say) fails with `error`. Returns false, with errno
// set, where the system takes no filter (a container that forbids them).
bool refuse_system_call(long number, int error);

}  // namespace testsupport
