/*
 * Forks one child per planned match and gathers the answers in a single poll loop. RunSimJobs
 * fills free slots through Launch, appends what each pipe delivers to that child's entry, and at
 * end of file has Collect reap the child and turn its text and exit status into a result. Results
 * land in slots numbered as in the plan, and a cursor over them drives the in-order callback. The
 * exit code kNotStarted ends the whole run; other child failures become matches that carry an
 * error.
 */
#include "app/sim_jobs.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/autoplay_session.hpp"
#include "app/sim_progress.hpp"

namespace app {

namespace {

// The child's exit code when the game could not start.
constexpr int kNotStarted = 3;

// A live child. The parent holds pid until it is waited for and fd, the pipe's read end, until it
// is closed, both in Collect; answer grows across reads because a line can arrive in pieces.
struct Running {
    pid_t pid = -1;
    int fd = -1;
    size_t index = 0;
    std::string answer;
};

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // A pipe may take only part of the text: if 4096 of 10000 bytes go in, the next call
        // offers the other 5904.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Starts one match in a child process; false when the system refused a pipe or a process.
bool Launch(const std::vector<SimPlanEntry>& plan, size_t index, const SimJobs& jobs, Running& out) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    // What the parent buffered must not be written twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        std::optional<SimMatch> match = jobs.play(plan[index]);
        // Both paths below end in _exit, which flushes no stdio buffers, so the child's messages
        // are pushed out by hand.
        std::fflush(stderr);
        if (!match) ::_exit(kNotStarted);
        ::_exit(WriteAll(fds[1], ToJsonLine(*match) + "\n") ? 0 : 1);
    }
    ::close(fds[1]);
    // The parent's write end is closed before the next fork, so no sibling inherits it and end of
    // file comes once this child ends.
    out = Running{pid, fds[0], index, {}};
    return true;
}

// The result of a child that has closed its pipe.
std::optional<SimMatch> Collect(const std::vector<SimPlanEntry>& plan, Running& r, bool& notStarted) {
    int status = 0;
    while (::waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(r.fd);
    const SimPlanEntry& entry = plan[r.index];
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNotStarted) {
        notStarted = true;
        return std::nullopt;
    }
    std::string error;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        // Exit code 0 with text that does not parse falls through to the crashed match, with the
        // parse error as its reason.
        if (auto m = FromJsonLine(r.answer, error)) return m;
    } else if (WIFSIGNALED(status)) {
        error = std::string("the match's process died of signal ") + std::to_string(WTERMSIG(status)) + " (" +
                strsignal(WTERMSIG(status)) + ")";
    } else {
        error = "the match's process exited with code " + std::to_string(WEXITSTATUS(status));
    }
    SimMatch crashed;
    crashed.level = entry.level;
    crashed.seed = entry.seed;
    const std::string replay = FailureReplayPathFor(static_cast<int>(r.pid));
    if (std::filesystem::exists(replay)) error += "; its replay is " + replay;
    crashed.errors.push_back("crashed: " + error);
    return crashed;
}

}  // namespace

int AvailableCores() {
    cpu_set_t set;
    // The affinity mask comes first: a process pinned to 2 of 16 cores gets 2, not 16.
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

std::optional<std::vector<SimMatch>> RunSimJobs(const std::vector<SimPlanEntry>& plan, const SimJobs& jobs,
                                                SimProgress& progress) {
    std::vector<std::optional<SimMatch>> results(plan.size());
    std::vector<Running> running;
    size_t next = 0, reported = 0;
    int done = 0;
    bool notStarted = false, firstAnswered = false;
    while (reported < plan.size()) {
        // Until the first match has answered only it runs, so that content that cannot start is told once.
        const size_t slots = firstAnswered ? static_cast<size_t>(std::max(1, jobs.jobs)) : 1;
        while (!notStarted && next < plan.size() && running.size() < slots) {
            Running r;
            if (!Launch(plan, next, jobs, r)) {
                if (running.empty()) {
                    std::fprintf(stderr, "arena sim: cannot start a process for a match: %s\n",
                                 std::strerror(errno));
                    return std::nullopt;
                }
                break;  // retry once a running match has ended
            }
            running.push_back(std::move(r));
            ++next;
        }
        if (running.empty()) return std::nullopt;  // stopped early: the game could not start

        // Rebuilt on each pass so that polls[i] belongs to running[i].
        std::vector<pollfd> polls;
        for (const Running& r : running) polls.push_back(pollfd{r.fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            std::fprintf(stderr, "arena sim: poll failed: %s\n", std::strerror(errno));
            return std::nullopt;
        }
        // Goes backwards so that erasing entry i moves only entries already visited, and lower
        // indices still match polls.
        for (size_t i = running.size(); i-- > 0;) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[8192];
            const ssize_t n = ::read(running[i].fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                running[i].answer.append(buf, static_cast<size_t>(n));
                continue;
            }
            const size_t index = running[i].index;
            results[index] = Collect(plan, running[i], notStarted);
            running.erase(running.begin() + static_cast<long>(i));
            firstAnswered = true;
            ++done;
            progress.Done(done);
        }
        if (notStarted && running.empty()) return std::nullopt;
        // If match 2 ends before match 1, its result waits in its slot; when slot 1 fills, the
        // cursor passes both.
        while (reported < plan.size() && results[reported]) {
            if (jobs.inOrder) jobs.inOrder(*results[reported]);
            ++reported;
        }
    }
    // The cursor has passed every slot, so each holds a value; an empty plan gives an empty list,
    // not nullopt.
    std::vector<SimMatch> out;
    out.reserve(results.size());
    for (auto& r : results) out.push_back(std::move(*r));
    return out;
}

}  // namespace app
