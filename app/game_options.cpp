/*
 * Turns the argument list into a GameOptions in one pass, then checks the combinations that no
 * single argument can judge. The first problem ends the parse with nullopt and a message in error,
 * so a caller gets either a complete set of options or none. Options not mentioned keep the
 * defaults of the struct.
 */
#include "app/game_options.hpp"

#include <charconv>

namespace app {

namespace {
// Succeeds only when the whole text is a number that fits T: "12x" fails because parsing stops
// before the x, and an empty text or an overflow fails through ec. For an unsigned T such as the
// seed, a minus sign is refused as well.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::optional<GameOptions> ParseGameOptions(const Args& args, std::string& error) {
    GameOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after a flag and moves i onto it, so the loop does not read the value
        // as a flag of its own. When the flag comes last it sets error and returns null, and the
        // caller only has to give up.
        auto value = [&](const char* flag) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const std::string* v = value("--frames");
            if (!v) return std::nullopt;
            // The default of -1, which means no limit, cannot be asked for by hand; 0 is accepted.
            if (!ParseNumber(*v, o.frames) || o.frames < 0) {
                error = "--frames takes a whole number of frames >= 0, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            const std::string* v = value("--seed");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, o.seed)) {
                error = "--seed takes a whole number, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            const std::string* v = value("--screenshot");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--size") {
            const std::string* v = value("--size");
            if (!v) return std::nullopt;
            auto x = v->find('x');
            // The test for a missing x comes first, so the substrings are cut only at a real
            // position. "540x960" gives 540 and 960; "540x960x2" fails because "960x2" is not a
            // whole number.
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), o.width) ||
                !ParseNumber(v->substr(x + 1), o.height) || o.width < 16 || o.height < 16 || o.width > 8192 ||
                o.height > 8192) {
                error = "--size takes WIDTHxHEIGHT in pixels (16 to 8192 each), not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--content") {
            const std::string* v = value("--content");
            if (!v) return std::nullopt;
            o.contentDir = *v;
        } else if (a == "--data-dir") {
            const std::string* v = value("--data-dir");
            if (!v) return std::nullopt;
            // An empty folder would look the same as the option not being given, and the run would
            // quietly use the default data folder.
            if (v->empty()) {
                error = "--data-dir needs a folder, not an empty string";
                return std::nullopt;
            }
            o.dataDir = *v;
        } else if (a == "--events") {
            const std::string* v = value("--events");
            if (!v) return std::nullopt;
            // Empty stands for no flow record in GameOptions, so it is refused here instead of
            // silently recording nothing.
            if (v->empty()) {
                error = "--events takes a file name or - for standard output";
                return std::nullopt;
            }
            o.eventsPath = *v;
        } else if (a == "--record") {
            const std::string* v = value("--record");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--record takes the replay file's name";
                return std::nullopt;
            }
            o.recordPath = *v;
        } else if (a == "--no-replay") {
            o.noReplay = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--pilot") {
            const std::string* v = value("--pilot");
            if (!v) return std::nullopt;
            if (*v != "human" && *v != "all-seeing") {
                error = "--pilot takes human or all-seeing, not '" + *v + "'";
                return std::nullopt;
            }
            // Only the two names get this far, so anything but human is all-seeing.
            o.humanPilot = *v == "human";
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--levels") {
            const std::string* v = value("--levels");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, o.levels) || o.levels < 1) {
                error = "--levels takes a whole number of matches >= 1, not '" + *v + "'";
                return std::nullopt;
            }
            // Kept apart from the number because --levels 3 equals the default and could not
            // otherwise be told from no --levels at all.
            o.levelsGiven = true;
        } else {
            error = "unknown argument '" + a + "' (see arena --help)";
            return std::nullopt;
        }
    }
    // These checks wait until the loop is over so that the order of the flags does not matter:
    // --levels 5 --autoplay is as good as the reverse.
    if (o.levelsGiven && !o.autoplay) {
        error = "--levels only counts matches the autopilot plays; add --autoplay";
        return std::nullopt;
    }
    if (o.noReplay && !o.recordPath.empty()) {
        error = "--no-replay and --record contradict each other; choose one";
        return std::nullopt;
    }
    // A screenshot run is refused even with --autoplay, and --headless needs --autoplay beside it;
    // a plain window run passes with or without the autopilot.
    if (!o.recordPath.empty() && (!o.screenshot.empty() || (o.headless && !o.autoplay))) {
        error = "--record records a window run or a headless autopilot run (--headless --autoplay)";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
