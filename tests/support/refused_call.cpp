/*
 * Installs a classic BPF seccomp filter that makes one system call fail with a chosen errno in
 * this process and in the programs it later starts, and lets every other call through.
 */
#include "refused_call.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace testsupport {

namespace {

#if defined(__x86_64__)
constexpr std::uint32_t THIS_ARCHITECTURE = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t THIS_ARCHITECTURE = AUDIT_ARCH_AARCH64;
#else
#error "no seccomp architecture known for this machine"
#endif

}  // namespace

bool refuse_system_call(long number, int error) {
    // Calls of another architecture's numbering are let through: their numbers mean other calls.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, THIS_ARCHITECTURE, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 0, 1),
        BPF_STMT(BPF_RET | BPF_K,
                 SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    // The program length counts all six instructions of the filter.
    const sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
    // No-new-privs is set first because an unprivileged process may not install a filter without
    // it; && stops at the first prctl that fails, so errno is that call's.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace testsupport
