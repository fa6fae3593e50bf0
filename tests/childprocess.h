#pragma once
// Runs a function in a forked child under conditions the test process itself must not take on:
// a file-size limit (a full disk, as far as the writer can tell), or file permissions enforced
// even when the tests run as root. Linux only, as the CI.

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>

namespace childprocess
{

struct Conditions {
    // Largest file the child may write, in bytes; < 0: no limit. Writes past it fail (EFBIG)
    // instead of ending the child with SIGXFSZ.
    long long fileSizeLimit = -1;
    // The child loses the capabilities that let root pass file permissions, so a read-only
    // folder is read-only for it whoever runs the tests.
    bool obeyPermissions = false;
};

enum Outcome { ReturnedFalse = 0, ReturnedTrue = 1, DidNotRun = -1 };

inline bool dropPermissionOverrides()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[2] {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int cap : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER }) {
        data[cap / 32].effective &= ~(1u << (cap % 32));
        data[cap / 32].permitted &= ~(1u << (cap % 32));
    }
    return syscall(SYS_capset, &header, data) == 0;
}

// The child's answer, or DidNotRun when it crashed or the conditions could not be set up.
inline Outcome run(const std::function<bool()>& fn, const Conditions& conditions)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return DidNotRun;
    if (pid == 0) {
        if (conditions.fileSizeLimit >= 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit { rlim_t(conditions.fileSizeLimit), rlim_t(conditions.fileSizeLimit) };
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(3);
        }
        if (conditions.obeyPermissions && !dropPermissionOverrides())
            _exit(3);
        const bool result = fn();
        std::fflush(nullptr);
        _exit(result ? 1 : 0); // no exit handlers: the parent's state stays the parent's
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return DidNotRun;
    return WEXITSTATUS(status) == 1 ? ReturnedTrue : ReturnedFalse;
}

} // namespace childprocess
