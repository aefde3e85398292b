// The studio tools' speed, measured on the game's executable as the studio runs it:
// - matches per second of `arena sim` with one job and with every core, on the same run (their ratio is
//   the parallel speed-up; run with --benchmark_repetitions and --benchmark_enable_random_interleaving
//   so both are measured side by side under the same load);
// - a headless autopilot session with --record against the same session with no replay at all (the
//   recorder's overhead), and the bytes of replay per simulated minute.
// Each repetition starts fresh processes with fresh data folders; the time is the wall time of the
// whole sim command, and the CPU time of the headless session's process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path Arena() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "arena";
}

int Cores() {
    cpu_set_t set;
    return ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

struct Ran {
    double wall = -1.0;  // -1: it failed
    double cpu = 0.0;    // user and system time of the process
};

// Runs the executable with `args`, its output thrown away.
Ran Run(const std::vector<std::string>& args) {
    std::vector<std::string> all = {Arena().string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    Ran r;
    r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r.wall = -1.0;
    r.cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
            1e-6 * (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    return r;
}

constexpr int kLevels = 3, kSeeds = 24;

void BM_SimMatchesPerSecond(benchmark::State& state) {
    if (!fs::exists(Arena())) return state.SkipWithError("no arena executable beside the benchmarks");
    const int jobs = state.range(0) == 0 ? Cores() : static_cast<int>(state.range(0));
    for (auto _ : state) {
        const Ran r = Run({"sim", "--levels", "1-" + std::to_string(kLevels), "--seeds",
                           "1-" + std::to_string(kSeeds), "--jobs", std::to_string(jobs)});
        if (r.wall < 0) return state.SkipWithError("arena sim failed");
        state.SetIterationTime(r.wall);
    }
    state.counters["jobs"] = jobs;
    state.counters["matches_per_s"] = benchmark::Counter(
        kLevels * kSeeds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// 1: one job; 0: every core.
BENCHMARK(BM_SimMatchesPerSecond)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_HeadlessSession(benchmark::State& state) {
    if (!fs::exists(Arena())) return state.SkipWithError("no arena executable beside the benchmarks");
    const bool record = state.range(0) != 0;
    const fs::path dir = fs::temp_directory_path() / ("arena-sim-bench-" + std::to_string(::getpid()));
    double replayBytes = 0.0;
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        const std::string replay = (dir / "run.arenareplay").string();
        std::vector<std::string> args = {"--headless", "--autoplay", "--levels",   "3",
                                         "--seed",     "7",          "--data-dir", (dir / "data").string()};
        if (record) {
            args.push_back("--record");
            args.push_back(replay);
        } else {
            args.push_back("--no-replay");
        }
        // The process's own CPU time: the recorder's cost, less the noise of whatever else the machine runs.
        const Ran r = Run(args);
        if (r.wall < 0) return state.SkipWithError("the headless session failed");
        state.SetIterationTime(r.cpu);
        if (record) replayBytes = static_cast<double>(fs::file_size(replay));
    }
    if (record) {
        // The session's length in game time, from the replay's end line (frames of 1/60 s).
        std::ifstream in(dir / "run.arenareplay");
        std::string line, last;
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        const double minutes = std::stod(last.substr(2)) / 60.0 / 60.0;
        state.counters["replay_bytes_per_sim_minute"] = replayBytes / minutes;
    }
    fs::remove_all(dir);
}
// 0: no replay at all; 1: --record.
BENCHMARK(BM_HeadlessSession)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
