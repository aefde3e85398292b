/*
 * Prints one row of text per level. PrintSimTable first folds the matches into LevelRow sums, then
 * turns each row into means and a median over its decided matches. Undecided matches add only to
 * the runs and undecided columns.
 */
#include "app/sim_table.hpp"

#include <algorithm>
#include <string>

namespace app {

namespace {

// Takes a copy because it sorts. An even count averages the middle two, so 10, 20, 40, 50 gives
// 30.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct LevelRow {
    int level = 0;
    std::string mode;
    long places = 0;  // summed over the decided matches of a ranked level
    int ranked = 0;
    int runs = 0, won = 0, undecided = 0;
    std::vector<double> seconds;
    int userKills = 0, botKills = 0;
    long moneyTaken = 0;
};

}  // namespace

void PrintSimTable(const std::vector<SimMatch>& matches, std::FILE* out) {
    std::vector<LevelRow> rows;
    for (const SimMatch& m : matches) {
        // Only the last row is compared, so the matches must arrive grouped by level; a level that
        // came back later would get a second row.
        if (rows.empty() || rows.back().level != m.level) rows.push_back(LevelRow{m.level, m.mode});
        LevelRow& row = rows.back();
        ++row.runs;
        if (!m.decided) {
            ++row.undecided;
            continue;
        }
        if (m.place > 0) row.places += m.place, ++row.ranked;
        row.won += m.won ? 1 : 0;
        row.seconds.push_back(m.seconds);
        row.userKills += m.userKills;
        row.botKills += m.botKills;
        row.moneyTaken += m.money;
    }
    std::fprintf(out, "%-6s %-7s %5s %6s %9s %11s %10s %8s %6s %10s\n", "level", "mode", "runs", "win%",
                 "median_s", "user_kills", "bot_kills", "money", "place", "undecided");
    for (const LevelRow& r : rows) {
        const int decided = r.runs - r.undecided;
        // With no decided match the factor is 0, so the means print as 0.
        const double per = decided > 0 ? 1.0 / decided : 0.0;
        // The user's mean final place, for the levels that rank their combatants.
        char place[16] = "-";
        // A level without ranked matches keeps the dash.
        if (r.ranked > 0)
            std::snprintf(place, sizeof place, "%.2f", static_cast<double>(r.places) / r.ranked);
        std::fprintf(out, "%-6d %-7s %5d %5.0f%% %9.1f %11.2f %10.2f %8.1f %6s %10d\n", r.level,
                     r.mode.c_str(), r.runs, 100.0 * r.won * per, Median(r.seconds), r.userKills * per,
                     r.botKills * per, static_cast<double>(r.moneyTaken) * per, place, r.undecided);
    }
}

}  // namespace app
