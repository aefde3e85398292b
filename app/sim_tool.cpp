// `arena sim --levels A-B --seeds C-D [--content DIR]`: the balance table. Each level (1-based, as on
// screen) is played once per seed by the autopilot, headless, from the same starting save (a fresh
// temporary data folder holding only the level and no money), and the table gives per level: the win
// rate, the median match length in game seconds, the kills by the user and by the bots and the money
// taken, as means per match. The table goes to standard output; the runs are quiet: their log is
// captured, and each run's errors are printed once to standard error with the level and the seed.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay_session.hpp"
#include "app/game_options.hpp"
#include "app/tools.hpp"
#include "core/autopilot/match_ledger.hpp"
#include "platform/core/log.hpp"
#include "platform/files/data_folder.hpp"
#include "progress/save/save_tool_commands.hpp"

namespace app {

namespace {

// One line: what is wrong, and how it is used.
int Usage(const std::string& problem) {
    std::fprintf(
        stderr, "arena sim: %s (usage: arena sim --levels A-B --seeds C-D [--pilot human] [--content DIR])\n",
        problem.c_str());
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

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Each distinct error line of one run, once, with how often it came.
void PrintRunErrors(int level, int seed, const engine::LogCapture& log) {
    std::vector<std::pair<std::string, int>> seen;
    for (const engine::LogLine& line : log.Lines()) {
        if (line.level != engine::LogLevel::Error) continue;
        auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == line.text; });
        if (it == seen.end())
            seen.emplace_back(line.text, 1);
        else
            ++it->second;
    }
    for (const auto& [text, count] : seen) {
        if (count > 1)
            std::fprintf(stderr, "arena sim: level %d seed %d: error: %s (%d times)\n", level, seed,
                         text.c_str(), count);
        else
            std::fprintf(stderr, "arena sim: level %d seed %d: error: %s\n", level, seed, text.c_str());
    }
}

struct LevelRow {
    int level = 0;
    int runs = 0, won = 0, undecided = 0;
    std::vector<double> seconds;
    int userKills = 0, botKills = 0;
    long moneyTaken = 0;
};

}  // namespace

int RunSimTool(const Args& args) {
    int levelFrom = 0, levelTo = -1, seedFrom = 0, seedTo = -1;
    std::string contentDir;
    bool humanPilot = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--levels" && a != "--seeds" && a != "--content" && a != "--pilot")
            return Usage("unknown argument '" + a + "'");
        if (i + 1 >= args.size()) return Usage(a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--levels" && !ParseRange(v, 1, levelFrom, levelTo))
            return Usage("--levels takes A-B with 1 <= A <= B (levels as shown on screen), not '" + v + "'");
        if (a == "--seeds" && !ParseRange(v, 0, seedFrom, seedTo))
            return Usage("--seeds takes C-D with 0 <= C <= D, not '" + v + "'");
        if (a == "--content") contentDir = v;
        if (a == "--pilot" && v != "human" && v != "all-seeing")
            return Usage("--pilot takes human or all-seeing, not '" + v + "'");
        if (a == "--pilot") humanPilot = v == "human";
    }
    if (levelTo < 0) return Usage("--levels is required");
    if (seedTo < 0) return Usage("--seeds is required");

    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("arena_sim_" + std::to_string(::getpid()));
    std::vector<LevelRow> rows;
    bool failed = false;
    for (int level = levelFrom; level <= levelTo; ++level) {
        LevelRow row;
        row.level = level;
        for (int seed = seedFrom; seed <= seedTo; ++seed) {
            const std::filesystem::path data = base / (std::to_string(level) + "_" + std::to_string(seed));
            std::filesystem::remove_all(data);
            std::filesystem::create_directories(data);
            std::ostringstream out, err;
            if (RunSaveCommand(
                    {"set", "Level=" + std::to_string(level - 1), "Money=0", "--data-dir", data.string()},
                    out, err, engine::files::SystemEnv()) != 0) {
                std::fprintf(stderr, "arena sim: cannot write the starting save: %s", err.str().c_str());
                std::filesystem::remove_all(base);
                return 1;
            }
            GameOptions options;
            options.headless = true;
            options.autoplay = true;
            options.levels = 1;
            options.seed = static_cast<uint64_t>(seed);
            options.dataDir = data.string();
            options.contentDir = contentDir;
            options.humanPilot = humanPilot;
            MatchLedger ledger;
            AutoplayRun run;
            {
                engine::LogCapture log;
                run = PlayAutoplay(options, ledger, {});
                PrintRunErrors(level, seed, log);
            }
            std::filesystem::remove_all(data);
            if (!run.started) {
                std::filesystem::remove_all(base);
                return 1;
            }
            ++row.runs;
            if (!run.error.empty() || ledger.Matches().empty()) {
                std::fprintf(stderr, "arena sim: level %d seed %d: %s\n", level, seed, run.error.c_str());
                ++row.undecided;
                failed = true;
                continue;
            }
            const MatchLedger::Match& m = ledger.Matches().front();
            row.won += m.won ? 1 : 0;
            row.seconds.push_back(m.seconds);
            row.userKills += m.userKills;
            row.botKills += m.botKills;
            row.moneyTaken += m.moneyTaken;
        }
        rows.push_back(std::move(row));
        const LevelRow& r = rows.back();
        std::fprintf(stderr, "arena sim: level %d done (%d runs)\n", r.level, r.runs);
    }
    std::filesystem::remove_all(base);

    std::printf("%-6s %5s %6s %9s %11s %10s %8s %10s\n", "level", "runs", "win%", "median_s", "user_kills",
                "bot_kills", "money", "undecided");
    for (const LevelRow& r : rows) {
        const int decided = r.runs - r.undecided;
        const double per = decided > 0 ? 1.0 / decided : 0.0;
        std::printf("%-6d %5d %5.0f%% %9.1f %11.2f %10.2f %8.1f %10d\n", r.level, r.runs, 100.0 * r.won * per,
                    Median(r.seconds), r.userKills * per, r.botKills * per,
                    static_cast<double>(r.moneyTaken) * per, r.undecided);
    }
    return failed ? 1 : 0;
}

}  // namespace app
