// Running a piece of work in a child process and killing it (SIGKILL, as a
// crash or a power cut ends it) a given time after it starts.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace killharness {

using Clock = std::chrono::steady_clock;

// Runs `work` in a child process and kills it `delay` after the child starts
// it (a negative delay: never). Returns whether the kill ended the child;
// false when it finished first. `failed` is set when the child ended by
// itself reporting failure.
inline bool RunAndKill(const std::function<bool()>& work, Clock::duration delay, bool* failed)
{
    int ready[2];
    if (pipe(ready) != 0)
        std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        const char go = 1;
        if (write(ready[1], &go, 1) != 1)
            _exit(4);
        _exit(work() ? 0 : 3);
    }
    close(ready[1]);
    char go = 0;
    const bool started = read(ready[0], &go, 1) == 1;
    close(ready[0]);
    if (started && delay >= Clock::duration::zero()) {
        const Clock::time_point until = Clock::now() + delay;
        while (Clock::now() < until) { }
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        *failed = true;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace killharness
