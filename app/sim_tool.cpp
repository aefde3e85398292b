// `arena sim --levels A-B --seeds C-D [--content DIR] [--jobs N|all] [--shard K/N] [--out FILE.jsonl]
// [--report DIR]`: the balance table. Each level (1-based, as on screen) is played once per seed by the
// autopilot, headless, from the same starting save (a fresh temporary data folder holding only the level
// and no money), each match in a process of its own, N at a time. The table gives per level: the win
// rate, the median match length in game seconds, the kills by the user and by the bots and the money
// taken, as means per match. The table goes to standard output, the progress to standard error; the runs
// are quiet: their log is captured, and each run's errors are printed once to standard error with the
// level and the seed, in the run's order. `arena sim merge FILES...` joins the JSON lines of shards.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay_session.hpp"
#include "app/build_identity.hpp"
#include "app/game_options.hpp"
#include "app/sim_jobs.hpp"
#include "app/sim_match.hpp"
#include "app/sim_progress.hpp"
#include "app/sim_report.hpp"
#include "app/sim_table.hpp"
#include "app/tools.hpp"
#include "core/autopilot/match_ledger.hpp"
#include "platform/core/log.hpp"
#include "platform/files/data_folder.hpp"
#include "progress/save/save_tool_commands.hpp"

namespace app {

namespace {

constexpr const char* kUsage =
    "usage: arena sim --levels A-B --seeds C-D [--pilot human] [--content DIR] [--jobs N|all] [--shard K/N] "
    "[--out FILE.jsonl] [--report DIR] | arena sim merge FILE.jsonl... [--out FILE.jsonl] [--report DIR]";

// One line: what is wrong, and how it is used.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "arena sim: %s (%s)\n", problem.c_str(), kUsage);
    return 2;
}

bool ParseInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "A-B" or "A", both at least `lowest`, A <= B.
bool ParseRange(const std::string& text, int lowest, int& from, int& to) {
    const auto dash = text.find('-');
    if (dash == std::string::npos) {
        if (!ParseInt(text, from)) return false;
        to = from;
    } else if (!ParseInt(std::string_view(text).substr(0, dash), from) ||
               !ParseInt(std::string_view(text).substr(dash + 1), to)) {
        return false;
    }
    return from >= lowest && to >= from && to - from < 10000;
}

// Each distinct error line of one run, once, with how often it came.
std::vector<std::string> RunErrors(const engine::LogCapture& log) {
    std::vector<std::pair<std::string, int>> seen;
    for (const engine::LogLine& line : log.Lines()) {
        if (line.level != engine::LogLevel::Error) continue;
        auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == line.text; });
        if (it == seen.end())
            seen.emplace_back(line.text, 1);
        else
            ++it->second;
    }
    std::vector<std::string> out;
    for (const auto& [text, count] : seen)
        out.push_back("error: " + text + (count > 1 ? " (" + std::to_string(count) + " times)" : ""));
    return out;
}

void PrintMatchErrors(const SimMatch& m) {
    for (const std::string& e : m.errors)
        std::fprintf(stderr, "arena sim: level %d seed %d: %s\n", m.level, m.seed, e.c_str());
}

// The record's times have four decimals; their differences keep to them, so the JSON lines read short.
double FourDecimals(double seconds) {
    return std::round(seconds * 1e4) / 1e4;
}

// Plays one match from a fresh save holding only its level; runs inside the match's own process.
std::optional<SimMatch> PlayOne(const SimPlanEntry& entry, const std::filesystem::path& base,
                                const std::string& contentDir, bool humanPilot) {
    const std::filesystem::path data =
        base / (std::to_string(entry.level) + "_" + std::to_string(entry.seed));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::ostringstream out, err;
    if (RunSaveCommand(
            {"set", "Level=" + std::to_string(entry.level - 1), "Money=0", "--data-dir", data.string()}, out,
            err, engine::files::SystemEnv()) != 0) {
        std::fprintf(stderr, "arena sim: cannot write the starting save: %s", err.str().c_str());
        return std::nullopt;
    }
    GameOptions options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 1;
    options.seed = static_cast<uint64_t>(entry.seed);
    options.dataDir = data.string();
    options.contentDir = contentDir;
    options.replayOnFailure = true;
    options.humanPilot = humanPilot;
    MatchLedger ledger;
    SimKillBook kills;
    AutoplayRun run;
    SimMatch match;
    match.level = entry.level;
    match.seed = entry.seed;
    match.pilot = humanPilot ? "human" : "autopilot";
    {
        engine::LogCapture log;
        run = PlayAutoplay(options, ledger, {}, {}, [&kills](std::string_view line) { kills.Feed(line); });
        match.errors = RunErrors(log);
    }
    std::filesystem::remove_all(data);
    if (!run.started) return std::nullopt;
    if (!run.error.empty() || ledger.Matches().empty()) {
        match.errors.push_back((run.error.empty() ? "no match was decided" : run.error) + "; its replay is " +
                               run.replayPath);
        return match;
    }
    const MatchLedger::Match& m = ledger.Matches().front();
    match.decided = true;
    match.mode = m.mode;
    match.place = m.place;
    match.won = m.won;
    match.seconds = FourDecimals(m.seconds);
    match.userKills = m.userKills;
    match.botKills = m.botKills;
    match.money = m.moneyTaken;
    kills.FillInto(match);
    for (auto& [gun, seconds] : match.killSecondsByGun) seconds = FourDecimals(seconds);
    return match;
}

// What a run or a merge writes besides the table.
struct SimOutputs {
    std::string outPath;
    std::string reportDir;
    std::string contentDir;
};

// Opens --out before anything runs, so a wrong path costs no matches.
std::unique_ptr<std::ofstream> OpenOut(const std::string& path) {
    if (path.empty()) return nullptr;
    auto out = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*out) {
        std::fprintf(stderr, "arena sim: cannot write '%s'\n", path.c_str());
        return nullptr;
    }
    return out;
}

// The table on standard output and the report; the exit code.
int Finish(const std::vector<SimMatch>& matches, const SimOutputs& outputs) {
    PrintSimTable(matches, stdout);
    if (!outputs.reportDir.empty()) {
        std::string error;
        if (!WriteSimReport(matches, outputs.reportDir, outputs.contentDir, error)) {
            std::fprintf(stderr, "arena sim: %s\n", error.c_str());
            return 1;
        }
    }
    const bool undecided =
        std::any_of(matches.begin(), matches.end(), [](const SimMatch& m) { return !m.decided; });
    return undecided ? 1 : 0;
}

// Takes the value of a flag shared by the run and the merge; false when `a` is not one.
bool OutputFlag(const std::string& a, const std::string& v, SimOutputs& o) {
    if (a == "--out")
        o.outPath = v;
    else if (a == "--report")
        o.reportDir = v;
    else if (a == "--content")
        o.contentDir = v;
    else
        return false;
    return true;
}

int RunSimMerge(const Args& args) {
    SimOutputs outputs;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) == 0) {
            if (i + 1 >= args.size()) return Usage(a + " needs a value");
            if (!OutputFlag(a, args[i + 1], outputs)) return Usage("unknown argument '" + a + "'");
            ++i;
            continue;
        }
        files.push_back(a);
    }
    if (files.empty()) return Usage("merge needs the JSON lines files of the shards");
    std::vector<SimMatch> matches;
    std::vector<std::string> where;  // file:line of each match, for duplicates
    for (const std::string& file : files) {
        std::ifstream in(file);
        if (!in) {
            std::fprintf(stderr, "arena sim merge: cannot read '%s'\n", file.c_str());
            return 1;
        }
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            if (line.empty()) continue;
            std::string error;
            auto m = FromJsonLine(line, error);
            if (!m) {
                std::fprintf(stderr, "arena sim merge: %s:%d: %s\n", file.c_str(), lineNo, error.c_str());
                return 1;
            }
            matches.push_back(std::move(*m));
            where.push_back(file + ":" + std::to_string(lineNo));
        }
    }
    std::vector<size_t> order(matches.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return SimOrderLess(matches[a], matches[b]); });
    std::vector<SimMatch> sorted;
    sorted.reserve(matches.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const SimMatch& m = matches[order[k]];
        if (k > 0 && SimSameMatch(m, matches[order[k - 1]])) {
            std::fprintf(stderr, "arena sim merge: level %d seed %d is in %s and again in %s\n", m.level,
                         m.seed, where[order[k - 1]].c_str(), where[order[k]].c_str());
            return 1;
        }
        sorted.push_back(m);
    }
    if (auto out = OpenOut(outputs.outPath); out || outputs.outPath.empty()) {
        if (out)
            for (const SimMatch& m : sorted) *out << ToJsonLine(m) << '\n';
    } else {
        return 1;
    }
    for (const SimMatch& m : sorted) PrintMatchErrors(m);
    return Finish(sorted, outputs);
}

}  // namespace

int RunSimTool(const Args& args) {
    if (!args.empty() && args[0] == "merge") return RunSimMerge(Args(args.begin() + 1, args.end()));
    int levelFrom = 0, levelTo = -1, seedFrom = 0, seedTo = -1;
    int jobs = AvailableCores(), shard = 1, shards = 1;
    SimOutputs outputs;
    bool humanPilot = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--levels" && a != "--seeds" && a != "--content" && a != "--jobs" && a != "--shard" &&
            a != "--out" && a != "--report" && a != "--pilot")
            return Usage("unknown argument '" + a + "'");
        if (i + 1 >= args.size()) return Usage(a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--levels" && !ParseRange(v, 1, levelFrom, levelTo))
            return Usage("--levels takes A-B with 1 <= A <= B (levels as shown on screen), not '" + v + "'");
        if (a == "--seeds" && !ParseRange(v, 0, seedFrom, seedTo))
            return Usage("--seeds takes C-D with 0 <= C <= D, not '" + v + "'");
        if (a == "--jobs" && v != "all" && (!ParseInt(v, jobs) || jobs < 1 || jobs > 1024))
            return Usage("--jobs takes a number of processes from 1 to 1024 or 'all', not '" + v + "'");
        if (a == "--jobs" && v == "all") jobs = AvailableCores();
        if (a == "--shard") {
            const auto slash = v.find('/');
            if (slash == std::string::npos || !ParseInt(std::string_view(v).substr(0, slash), shard) ||
                !ParseInt(std::string_view(v).substr(slash + 1), shards) || shards < 1 || shard < 1 ||
                shard > shards)
                return Usage("--shard takes K/N with 1 <= K <= N, not '" + v + "'");
        }
        OutputFlag(a, v, outputs);
        if (a == "--pilot" && v != "human" && v != "all-seeing")
            return Usage("--pilot takes human or all-seeing, not '" + v + "'");
        if (a == "--pilot") humanPilot = v == "human";
    }
    if (levelTo < 0) return Usage("--levels is required");
    if (seedTo < 0) return Usage("--seeds is required");

    // Shards take every N-th match, so each gets its share of every level's length.
    std::vector<SimPlanEntry> plan;
    int index = 0;
    for (int level = levelFrom; level <= levelTo; ++level)
        for (int seed = seedFrom; seed <= seedTo; ++seed, ++index)
            if (index % shards == shard - 1) plan.push_back(SimPlanEntry{level, seed});

    std::unique_ptr<std::ofstream> out = OpenOut(outputs.outPath);
    if (!outputs.outPath.empty() && !out) return 1;
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("arena_sim_" + std::to_string(::getpid()));
    BuildId();  // hashed here once, not in every match's process
    SimProgress progress(static_cast<int>(plan.size()), stderr);
    SimJobs run;
    run.jobs = jobs;
    run.play = [&](const SimPlanEntry& e) { return PlayOne(e, base, outputs.contentDir, humanPilot); };
    run.inOrder = [&](const SimMatch& m) {
        if (!m.errors.empty()) {
            progress.Interrupt();
            PrintMatchErrors(m);
        }
        if (out) {
            *out << ToJsonLine(m) << '\n';
            out->flush();
        }
    };
    auto matches = RunSimJobs(plan, run, progress);
    std::filesystem::remove_all(base);
    if (!matches) return 1;
    progress.Finish();
    return Finish(*matches, outputs);
}

}  // namespace app
