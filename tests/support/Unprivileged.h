#pragma once
// Permission tests that mean something when the suite runs as root (as it does in CI and
// containers): root reads and writes whatever the permission bits say, so the work runs in
// a child process as an unprivileged user instead of being skipped.
#include <cstddef>
#include <functional>
#include <string>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrion {

// Runs `work` in a child process and returns the text it gave, so that what the work
// changes about the process (its user, its network namespace) ends with the child.
inline std::string in_child_process(const std::function<std::string()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return "(no pipe)";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const std::string text = work();
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return text;
}

// Runs `work` and returns its text; under root, in a child process as the user and group
// 65534, so that a file without permission is refused as it is for everyone else.
inline std::string unprivileged(const std::function<std::string()>& work) {
    if (::geteuid() != 0) return work();
    return in_child_process([&work] {
        if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0)
            return work();
        return std::string("(cannot become an unprivileged user)");
    });
}

} // namespace kestrion
