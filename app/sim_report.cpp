/*
 * Draws the matches as one HTML page of inline SVG charts. WriteSimReport opens the page and calls
 * the chart functions, which sum the matches into ordered maps or lists, turn the sums into bars
 * or a curve, and return finished markup built by Chart::Svg. Chart converts data to drawing
 * coordinates with layout constants shared by all charts. Undecided matches count in the page's
 * total but are left out of the win rates, lengths and money.
 */
#include "app/sim_report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/json_text.hpp"
#include "platform/json/json_reader.hpp"

#include "app/content_lookup.hpp"

namespace app {

namespace {

// In SVG units. The margins leave a plot 560 wide and 214 high, with the title above it, the tick
// numbers to its left and the bar labels below.
constexpr double kWidth = 640, kHeight = 300, kLeft = 60, kRight = 20, kTop = 36, kBottom = 50;

// Serves both element text and double-quoted attributes such as aria-label, hence the quote.
// Working one input character at a time keeps the ampersand of a replacement from being replaced
// again.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

std::string Num(double v, int decimals = 1) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// A rounded top for the axis: 1, 2 or 5 times a power of ten.
double NiceTop(double v) {
    // The negated test also catches NaN. Data with nothing above zero gets a top of 1, so Chart::Y
    // does not divide by zero. For v = 37, p is 10 and the loop tries 10, 20 and 50, returning 50.
    if (!(v > 0.0)) return 1.0;
    const double p = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (v <= m * p) return m * p;
    // Reached only if floating-point rounding leaves p slightly too small for the loop.
    return 10.0 * p;
}

// The frame every chart shares: title, axes, a y scale from 0 to `top` with five gridlines.
struct Chart {
    std::string id, title, yLabel;
    // Y divides by this, so it must be above zero and final before any mark is written to body,
    // which holds coordinates already converted.
    double top = 1.0;
    std::ostringstream body;

    // A fraction of 0 is the plot's left edge and 1 its right edge.
    double X(double fraction) const { return kLeft + fraction * (kWidth - kLeft - kRight); }
    // SVG's y grows downward, so the value is flipped: 0 lands at 250 and top at 36. With top =
    // 50, a value of 25 lands at 143.
    double Y(double value) const { return kTop + (1.0 - value / top) * (kHeight - kTop - kBottom); }

    std::string Svg() const {
        std::ostringstream s;
        s << "<figure><svg class=\"chart\" id=\"" << id << "\" viewBox=\"0 0 " << kWidth << ' ' << kHeight
          << "\" width=\"" << kWidth << "\" height=\"" << kHeight << "\" role=\"img\" aria-label=\""
          << Escape(title) << "\">\n<text x=\"" << kWidth / 2 << "\" y=\"20\" class=\"title\">"
          << Escape(title) << "</text>\n";
        for (int i = 0; i <= 5; ++i) {
            const double v = top * i / 5.0;
            // Whole tick values drop the decimal: a top of 1 gives 0, 0.2, 0.4 and so on up to 1.
            s << "<line class=\"grid\" x1=\"" << kLeft << "\" x2=\"" << kWidth - kRight << "\" y1=\"" << Y(v)
              << "\" y2=\"" << Y(v) << "\"/><text class=\"tick\" x=\"" << kLeft - 6 << "\" y=\"" << Y(v) + 4
              << "\">" << Num(v, v == std::floor(v) ? 0 : 1) << "</text>\n";
        }
        // After the turn by -90 degrees the text's x runs up the page, so x = -(36 + 300 - 50) / 2
        // = -143 centres the label on the plot's height.
        s << "<text class=\"axis\" transform=\"rotate(-90)\" x=\"" << -(kTop + kHeight - kBottom) / 2
          << "\" y=\"14\">" << Escape(yLabel) << "</text>\n";
        // SVG paints in document order, so the marks come after the grid and cover its lines.
        s << body.str() << "</svg></figure>\n";
        return s.str();
    }
};

struct Bar {
    std::string label;
    double value = 0.0;
    double low = -1.0, high = -1.0;  // an interval, when both are set
    std::string note;                // shown above the bar
};

std::string BarChart(const std::string& id, const std::string& title, const std::string& yLabel,
                     const std::vector<Bar>& bars, double fixedTop = 0.0) {
    Chart c{id, title, yLabel};
    double most = 0.0;
    // The upper bound takes part so that a whisker fits under the top; an unset -1 cannot beat the
    // starting 0.
    for (const Bar& b : bars) most = std::max({most, b.value, b.high});
    // A fixedTop of 0 means the data choose the scale.
    c.top = fixedTop > 0.0 ? fixedTop : NiceTop(most);
    if (bars.empty())
        c.body << "<text class=\"empty\" x=\"" << kWidth / 2 << "\" y=\"" << kHeight / 2
               << "\">no data</text>\n";
    // The max keeps the division defined when there are no bars.
    const double slot = 1.0 / std::max<size_t>(1, bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        const Bar& b = bars[i];
        // A bar fills the middle 70 % of its slot. With two bars a slot is 0.5, so the first one
        // spans 0.075 to 0.425 of the plot's width.
        const double x0 = c.X(slot * (i + 0.15)), x1 = c.X(slot * (i + 0.85)), mid = (x0 + x1) / 2;
        c.body << "<rect class=\"bar\" x=\"" << x0 << "\" y=\"" << c.Y(b.value) << "\" width=\"" << x1 - x0
               << "\" height=\"" << c.Y(0) - c.Y(b.value) << "\"><title>" << Escape(b.label) << ": "
               << Num(b.value, 2) << "</title></rect>\n";
        // Zero is a valid bound; the negative defaults are what leave the whisker out. The path is
        // a vertical line from low to high with a cap 12 units wide at each end.
        if (b.low >= 0.0 && b.high >= 0.0)
            c.body << "<path class=\"whisker\" d=\"M" << mid << ' ' << c.Y(b.low) << "V" << c.Y(b.high) << "M"
                   << mid - 6 << ' ' << c.Y(b.low) << "h12M" << mid - 6 << ' ' << c.Y(b.high) << "h12\"/>\n";
        c.body << "<text class=\"label\" x=\"" << mid << "\" y=\"" << kHeight - kBottom + 16 << "\">"
               << Escape(b.label) << "</text>\n";
        // The note sits above the bar or the whisker, whichever reaches higher, so neither runs
        // through it.
        if (!b.note.empty())
            c.body << "<text class=\"note\" x=\"" << mid << "\" y=\"" << c.Y(std::max(b.value, b.high)) - 5
                   << "\">" << Escape(b.note) << "</text>\n";
    }
    return c.Svg();
}

// Wilson's 95 % interval of a rate.
void Wilson(int won, int n, double& low, double& high) {
    // With no decided match both bounds are 0, which BarChart takes as set, so it draws a flat
    // whisker on the baseline.
    if (n == 0) {
        low = high = 0.0;
        return;
    }
    const double z = 1.96, p = static_cast<double>(won) / n, z2 = z * z / n;
    // The centre is pulled from p toward one half, more strongly for small n. With 8 wins of 10,
    // the centre is about 0.717 and half about 0.227, giving 0.49 to 0.94.
    const double centre = (p + z2 / 2) / (1 + z2);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / (1 + z2);
    // With no wins or only wins a bound falls exactly on 0 or 1, and rounding could carry it just
    // past; the clamp stops that.
    low = std::max(0.0, centre - half);
    high = std::min(1.0, centre + half);
}

struct ShopGun {
    std::string name;
    int price = 0;
};

std::vector<ShopGun> ShopPrices(const std::string& contentDir) {
    std::filesystem::path root = contentDir;
    if (root.empty()) root = FindGameContent().value_or(std::filesystem::path());
    std::vector<ShopGun> guns;
    std::error_code ec;
    // Passing ec makes a folder that cannot be opened an empty range instead of an exception; the
    // money chart then has no price lines.
    for (const auto& f : std::filesystem::directory_iterator(root / "resources" / "guns", ec)) {
        std::ifstream in(f.path());
        const engine::JsonValue j = ParseJsonOrNull(in);
        const engine::JsonValue* fields = j.IsObject() ? j.Find("fields") : nullptr;
        // Files without an object called fields are passed over, not reported.
        if (!fields || !fields->IsObject()) continue;
        ShopGun g;
        const engine::JsonValue* name = fields->Find("friendlyName");
        g.name = name && name->IsString() ? name->AsString() : f.path().stem().string();
        const engine::JsonValue* price = fields->Find("price");
        // A missing or non-integer price becomes 0, which MoneyChart does not draw.
        g.price = price && price->IsInteger() ? static_cast<int>(price->AsInt()) : 0;
        guns.push_back(g);
    }
    // Directory order is unspecified, so the guns are put in order of price, cheapest first.
    std::sort(guns.begin(), guns.end(), [](const ShopGun& a, const ShopGun& b) { return a.price < b.price; });
    return guns;
}

std::string WinRateChart(const std::vector<SimMatch>& matches) {
    std::map<int, std::pair<int, int>> byLevel;  // won, decided
    for (const SimMatch& m : matches) {
        // Looking up the entry before testing decided keeps a level with only undecided matches on
        // the chart, as a bar at 0 with the note "0% of 0".
        auto& [won, n] = byLevel[m.level];
        if (!m.decided) continue;
        won += m.won ? 1 : 0;
        ++n;
    }
    std::vector<Bar> bars;
    for (const auto& [level, wn] : byLevel) {
        Bar b;
        b.label = "level " + std::to_string(level);
        b.value = wn.second ? static_cast<double>(wn.first) / wn.second : 0.0;
        Wilson(wn.first, wn.second, b.low, b.high);
        b.note = Num(100.0 * b.value, 0) + "% of " + std::to_string(wn.second);
        bars.push_back(b);
    }
    // The fixed top of 1 gives win rates the same scale in every report.
    return BarChart("win-rate", "Win rate by level (95 % interval)", "win rate", bars, 1.0);
}

std::string LengthChart(const std::vector<SimMatch>& matches) {
    std::vector<double> seconds;
    for (const SimMatch& m : matches)
        if (m.decided) seconds.push_back(m.seconds);
    std::vector<Bar> bars;
    if (!seconds.empty()) {
        const double most = *std::max_element(seconds.begin(), seconds.end());
        // Aims at about a dozen bins of a round, whole width of at least one second. A longest
        // match of 300 s gives 300 / 12 = 25, rounded up to 50; the + 1 below then makes 7 bins,
        // the last one holding the 300 itself.
        const double width = std::max(1.0, NiceTop(most / 12.0));
        const int count = static_cast<int>(std::floor(most / width)) + 1;
        std::vector<int> bins(static_cast<size_t>(count), 0);
        // A bin includes its lower edge and not its upper one: with a width of 50, a match of 50 s
        // counts in 50-100.
        for (double s : seconds)
            ++bins[static_cast<size_t>(std::min(count - 1, static_cast<int>(s / width)))];
        for (int i = 0; i < count; ++i)
            bars.push_back(
                Bar{Num(i * width, 0) + "-" + Num((i + 1) * width, 0), static_cast<double>(bins[i])});
    }
    return BarChart("match-length", "Match length (game seconds, decided matches)", "matches", bars);
}

std::string MoneyChart(const std::vector<SimMatch>& matches, const std::vector<ShopGun>& guns) {
    std::map<int, std::pair<double, int>> byLevel;  // money sum, decided
    for (const SimMatch& m : matches) {
        auto& [sum, n] = byLevel[m.level];
        if (!m.decided) continue;
        sum += m.money;
        ++n;
    }
    // What a player who plays each level once has saved by its end, against what the shop asks.
    std::vector<std::pair<int, double>> curve;
    double total = 0.0;
    for (const auto& [level, sn] : byLevel) {
        // Adds the level's mean to the running total, so means of 100, 50 and 80 draw 100, 150 and
        // 230. A level without a decided match adds 0 and the curve runs flat there.
        total += sn.second ? sn.first / sn.second : 0.0;
        curve.emplace_back(level, total);
    }
    Chart c{"money-curve", "Money saved over the levels against the shop's prices", "money"};
    double most = total;
    // Prices share the scale, so the dearest gun's line still fits in the plot.
    for (const ShopGun& g : guns) most = std::max(most, static_cast<double>(g.price));
    c.top = NiceTop(most);
    const double n = static_cast<double>(curve.size());
    // Points sit in the middle of equal slots, as bars do. With no levels n is 0, but px is then
    // not called.
    auto px = [&](size_t i) { return c.X((i + 0.5) / n); };
    for (const ShopGun& g : guns) {
        if (g.price <= 0) continue;
        c.body << "<line class=\"price\" x1=\"" << kLeft << "\" x2=\"" << kWidth - kRight << "\" y1=\""
               << c.Y(g.price) << "\" y2=\"" << c.Y(g.price) << "\"/><text class=\"price-label\" x=\""
               << kLeft + 4 << "\" y=\"" << c.Y(g.price) - 4 << "\">" << Escape(g.name) << " " << g.price
               << "</text>\n";
    }
    if (curve.empty()) {
        c.body << "<text class=\"empty\" x=\"" << kWidth / 2 << "\" y=\"" << kHeight / 2
               << "\">no data</text>\n";
    } else {
        c.body << "<polyline class=\"curve\" points=\"";
        for (size_t i = 0; i < curve.size(); ++i) c.body << px(i) << ',' << c.Y(curve[i].second) << ' ';
        c.body << "\"/>\n";
        for (size_t i = 0; i < curve.size(); ++i)
            c.body << "<circle class=\"dot\" cx=\"" << px(i) << "\" cy=\"" << c.Y(curve[i].second)
                   << "\" r=\"4\"><title>after level " << curve[i].first << ": " << Num(curve[i].second, 0)
                   << "</title></circle><text class=\"label\" x=\"" << px(i) << "\" y=\""
                   << kHeight - kBottom + 16 << "\">level " << curve[i].first << "</text>\n";
    }
    return c.Svg();
}

// Sums the per-gun maps over all matches without testing decided, and returns three charts joined
// into one string.
std::string GunCharts(const std::vector<SimMatch>& matches) {
    std::map<std::string, int> kills, deaths;
    std::map<std::string, double> killSeconds;
    for (const SimMatch& m : matches) {
        for (const auto& [gun, n] : m.killsByGun) kills[gun] += n;
        for (const auto& [gun, s] : m.killSecondsByGun) killSeconds[gun] += s;
        for (const auto& [gun, n] : m.deathsByGun) deaths[gun] += n;
    }
    std::vector<Bar> ttk, killBars, deathBars;
    for (const auto& [gun, n] : kills) {
        // This is total seconds over total kills, not a mean of the matches' means: 5 kills in 10
        // s and 1 kill in 12 s give 22 / 6, about 3.7 s, not 7. The -1 bounds keep the whisker off
        // while still letting the note be set.
        ttk.push_back(
            Bar{gun, n ? killSeconds[gun] / n : 0.0, -1, -1, Num(n ? killSeconds[gun] / n : 0.0) + " s"});
        killBars.push_back(Bar{gun, static_cast<double>(n), -1, -1, std::to_string(n)});
    }
    for (const auto& [gun, n] : deaths)
        deathBars.push_back(Bar{gun, static_cast<double>(n), -1, -1, std::to_string(n)});
    return BarChart("time-to-kill",
                    "Time to kill by gun (seconds since the killer's previous kill or the begin)", "seconds",
                    ttk) +
           BarChart("kills-by-gun", "Kills by gun", "kills", killBars) +
           BarChart("deaths-by-cause", "The pilot's deaths by cause", "deaths", deathBars);
}

// These selectors must match the class names that Chart and the chart functions write.
constexpr const char* kStyle = R"(
body { font: 14px sans-serif; margin: 24px; color: #222; background: #fafafa; }
figure { display: inline-block; margin: 8px; background: #fff; border: 1px solid #ddd; }
.title { text-anchor: middle; font-weight: bold; }
.tick { text-anchor: end; font-size: 11px; fill: #666; }
.axis, .label, .note, .empty { text-anchor: middle; font-size: 11px; }
.grid { stroke: #eee; }
.bar { fill: #4a7bd0; }
.whisker { stroke: #222; stroke-width: 1.5; fill: none; }
.curve { fill: none; stroke: #2a9d55; stroke-width: 2.5; }
.dot { fill: #2a9d55; }
.price { stroke: #c0392b; stroke-dasharray: 6 4; }
.price-label { text-anchor: start; font-size: 11px; fill: #c0392b; }
)";

// Marks the page with how many charts have something drawn, for whoever checks the page rendered.
constexpr const char* kCheck = R"(
window.addEventListener('load', function () {
  var drawn = 0, charts = document.querySelectorAll('svg.chart');
  charts.forEach(function (svg) {
    var box = svg.getBBox();
    if (box.width > 0 && box.height > 0 && svg.querySelectorAll('rect, polyline, circle').length > 0) drawn++;
    else svg.setAttribute('data-empty', 'true');
  });
  document.body.setAttribute('data-charts', charts.length);
  document.body.setAttribute('data-charts-drawn', drawn);
});
)";

}  // namespace

bool WriteSimReport(const std::vector<SimMatch>& matches, const std::string& dir,
                    const std::string& contentDir, std::string& error) {
    std::error_code ec;
    // ec is not tested here: if the folder could not be made, opening the page fails and sets the
    // error.
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path page = std::filesystem::path(dir) / "index.html";
    std::ofstream out(page, std::ios::trunc);
    if (!out) {
        error = "cannot write the report '" + page.string() + "'";
        return false;
    }
    int decided = 0, won = 0;
    for (const SimMatch& m : matches) {
        decided += m.decided ? 1 : 0;
        // A won flag counts only on a decided match, so the wins cannot exceed the decided
        // matches.
        won += m.decided && m.won ? 1 : 0;
    }
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Arena balance "
           "report</title><style>"
        << kStyle << "</style></head>\n<body>\n<h1>Arena balance report</h1>\n<p>" << matches.size()
        << " matches, " << decided << " decided, " << won << " won by the pilot.</p>\n"
        << WinRateChart(matches) << LengthChart(matches) << MoneyChart(matches, ShopPrices(contentDir))
        << GunCharts(matches) << "<script>" << kCheck << "</script>\n</body></html>\n";
    if (!out) {
        error = "cannot write the report '" + page.string() + "'";
        return false;
    }
    return true;
}

}  // namespace app
