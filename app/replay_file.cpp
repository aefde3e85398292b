/*
 * Turns a run into text and back. The header becomes one JSON line, the Append functions add
 * record lines to a buffer that the caller writes out, and ReadReplay parses the whole file or
 * stops at the first bad line. Writer and reader share nothing but the tag letters and the order
 * of the fields, so a change to an Append function needs the same change in ReadReplay's branch
 * for that letter.
 */
#include "app/replay_file.hpp"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/json_text.hpp"
#include "platform/json/json_reader.hpp"

namespace app {

namespace {

// Data files may hold bytes that JSON text cannot carry, so each byte becomes two hex digits.
std::string ToHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned matters: byte 0xAF gives 10 and 15, hence "af", while a signed char would be
    // negative and index before the digits.
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Undoes ToHex, two digits at a time, so an odd length is refused first and an empty string gives
// empty bytes. After a failure `out` may hold the bytes decoded so far.
bool FromHex(const std::string& hex, std::string& out) {
    if (hex.size() % 2) return false;
    out.clear();
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        // The width of 2 stops the scan after one byte: "af01" gives 0xaf at i = 0 and 0x01 at i =
        // 2.
        if (std::sscanf(hex.c_str() + i, "%2x", &value) != 1) return false;
        out.push_back(static_cast<char>(value));
    }
    return true;
}

// These letters must stay the ones ReadReplay accepts. A kind that is neither button nor move is
// written as a touch.
char KindLetter(engine::PointerInput::Event::Kind kind) {
    using Kind = engine::PointerInput::Event::Kind;
    return kind == Kind::MouseButton ? 'b' : kind == Kind::MouseMove ? 'm' : 't';
}

}  // namespace

std::string ReplayHeaderLine(const ReplayHeader& h) {
    engine::JsonValue j = engine::JsonValue::MakeObject();
    j.Set("arena_replay", ToJson(h.version));
    j.Set("build", ToJson(h.build));
    j.Set("content", ToJson(h.content));
    j.Set("seed", ToJson(h.seed));
    j.Set("levels", ToJson(h.levels));
    j.Set("clock_start_ms", ToJson(h.clockStartMs));
    j.Set("frame_seconds", ToJson(h.frameSeconds));
    j.Set("window", ToJson(h.window));
    j.Set("autopilot", ToJson(h.autopilot));
    engine::JsonValue files = engine::JsonValue::MakeObject();
    for (const auto& [name, bytes] : h.dataFiles) files.Set(name, ToJson(ToHex(bytes)));
    j.Set("data_files", std::move(files));
    return j.Dump();
}

// A press of button 0 at (640, 360.5) in frame 120 with phase 0 reads "i 120 b 0 1 0 640 360.5".
// Nine significant digits bring a float back to the same value. The append trusts snprintf's
// length, so a longer format needs a larger buffer.
void AppendInputLine(std::string& out, uint64_t frame, const engine::PointerInput::Event& e) {
    char buf[128];
    const int n = std::snprintf(buf, sizeof buf, "i %" PRIu64 " %c %d %d %d %.9g %.9g\n", frame,
                                KindLetter(e.kind), e.code, e.down ? 1 : 0, static_cast<int>(e.phase),
                                static_cast<double>(e.position.x), static_cast<double>(e.position.y));
    out.append(buf, static_cast<size_t>(n));
}

// Padded to 16 digits because ReadReplay takes no other length: a sum of 255 is written as
// 00000000000000ff.
void AppendCheckLine(std::string& out, uint64_t frame, uint64_t sum) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "c %" PRIu64 " %016" PRIx64 "\n", frame, sum);
    out.append(buf, static_cast<size_t>(n));
}

void AppendFocusLine(std::string& out, uint64_t frame, bool focused) {
    out += "f " + std::to_string(frame) + (focused ? " 1\n" : " 0\n");
}

// Seventeen significant digits give back the same double, so game time adds up in the replay as it
// did in the recording.
void AppendStepLine(std::string& out, uint64_t frame, double seconds) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "t %" PRIu64 " %.17g\n", frame, seconds);
    out.append(buf, static_cast<size_t>(n));
}

void AppendSizeLine(std::string& out, uint64_t frame, int width, int height) {
    out += "r " + std::to_string(frame) + " " + std::to_string(width) + " " + std::to_string(height) + "\n";
}

void AppendQuitLine(std::string& out, uint64_t frame) {
    out += "q " + std::to_string(frame) + "\n";
}

void AppendPauseToggleLine(std::string& out, uint64_t frame) {
    out += "p " + std::to_string(frame) + "\n";
}

// The reason comes last because it may hold spaces. It must not hold a line break: text after the
// end line is refused on reading.
void AppendEndLine(std::string& out, uint64_t frame, const std::string& reason) {
    out += "e " + std::to_string(frame) + " " + reason + "\n";
}

std::optional<Replay> ReadReplay(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    // Fills `error` as "path:line: what" and gives nullopt, so a bad line needs only `return
    // fail(...)`.
    auto fail = [&](int lineNo, const std::string& what) {
        error = path + ":" + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    Replay r;
    std::string line;
    if (!std::getline(in, line)) return fail(1, "empty; not a replay");
    const engine::JsonValue h = ParseJsonOrNull(line);
    if (!h.IsObject() || !h.Contains("arena_replay")) return fail(1, "not a replay (no header)");
    try {
        FromJson(MemberOf(h, "arena_replay"), r.header.version);
        // Checked before the other members, so a file of another format is reported as that and
        // not as a header with a wrong field.
        if (r.header.version != kReplayVersion)
            return fail(1, "replay format " + std::to_string(r.header.version) +
                               "; this build reads format " + std::to_string(kReplayVersion));
        FromJson(MemberOf(h, "build"), r.header.build);
        FromJson(MemberOf(h, "content"), r.header.content);
        FromJson(MemberOf(h, "seed"), r.header.seed);
        FromJson(MemberOf(h, "levels"), r.header.levels);
        FromJson(MemberOf(h, "clock_start_ms"), r.header.clockStartMs);
        FromJson(MemberOf(h, "frame_seconds"), r.header.frameSeconds);
        FromJson(MemberOf(h, "window"), r.header.window);
        FromJson(MemberOf(h, "autopilot"), r.header.autopilot);
        for (const engine::JsonMember& file : MemberOf(h, "data_files").Members()) {
            std::string bytes;
            if (!FromHex(file.value.AsString(), bytes))
                return fail(1, "data file '" + file.key + "' is not hex");
            r.header.dataFiles.emplace_back(file.key, std::move(bytes));
        }
    } catch (const engine::JsonTypeError& e) {
        return fail(1, std::string("header: ") + e.what());
    }
    // Written as !(x > 0.0) so that NaN is refused too, which a test for <= 0.0 would let through.
    if (r.header.levels < 1 || !(r.header.frameSeconds > 0.0))
        return fail(1, "header: levels or frame_seconds out of range");

    uint64_t lastFrame = 0;
    for (int lineNo = 2; std::getline(in, line); ++lineNo) {
        if (line.empty()) continue;
        // Tests whether an end was read, not its value, so an end at frame 0 counts as well.
        if (r.endFrame) return fail(lineNo, "a record after the end line");
        std::istringstream s(line);
        char tag = 0;
        uint64_t frame = 0;
        if (!(s >> tag >> frame)) return fail(lineNo, "expected a record letter and a frame");
        // One order holds across all kinds of record, and equal frames are fine. The replay tool
        // relies on it: it walks each list with an index that only moves forward.
        if (frame < lastFrame)
            return fail(lineNo,
                        "frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame));
        lastFrame = frame;
        if (tag == 'i') {
            char kind = 0;
            int code = 0, down = 0, phase = 0;
            float x = 0, y = 0;
            // The phase is held to 0..4 here because the cast to FingerPhase below checks nothing.
            if (!(s >> kind >> code >> down >> phase >> x >> y) ||
                (kind != 'b' && kind != 'm' && kind != 't') || phase < 0 || phase > 4)
                return fail(lineNo, "malformed pointer event");
            using Kind = engine::PointerInput::Event::Kind;
            ReplayInput input;
            input.frame = frame;
            input.event = {kind == 'b'   ? Kind::MouseButton
                           : kind == 'm' ? Kind::MouseMove
                                         : Kind::Touch,
                           code, down != 0, static_cast<engine::FingerPhase>(phase), engine::Vec2{x, y}};
            r.inputs.push_back(input);
        } else if (tag == 'c') {
            std::string hex;
            if (!(s >> hex) || hex.size() != 16 ||
                hex.find_first_not_of("0123456789abcdef") != std::string::npos)
                return fail(lineNo, "malformed checksum");
            // Cannot throw: the test above leaves exactly 16 hex digits, which fit 64 bits.
            r.checks.push_back(ReplayCheck{frame, std::stoull(hex, nullptr, 16)});
        } else if (tag == 'f') {
            int focused = 0;
            if (!(s >> focused) || (focused != 0 && focused != 1))
                return fail(lineNo, "malformed focus change");
            r.focus.push_back(ReplayFocus{frame, focused == 1});
        } else if (tag == 't') {
            double seconds = 0.0;
            // The negated test refuses NaN along with negative steps; a step of 0 is allowed.
            if (!(s >> seconds) || !(seconds >= 0.0) || seconds > 10.0)
                return fail(lineNo, "malformed time step");
            r.steps.emplace_back(frame, seconds);
        } else if (tag == 'r') {
            int w = 0, h = 0;
            if (!(s >> w >> h) || w < 1 || h < 1 || w > 16384 || h > 16384)
                return fail(lineNo, "malformed screen size");
            r.sizes.push_back(ReplaySize{frame, w, h});
        } else if (tag == 'p') {
            r.pauseToggles.push_back(frame);
        } else if (tag == 'q') {
            // Only the fact is kept, not the frame: the replay tool sends the quit after its last
            // frame.
            r.quit = true;
        } else if (tag == 'e') {
            r.endFrame = frame;
            // Skips the blank after the frame, then takes the rest of the line. Without the skip
            // the reason would be " finished", and the replay tool's comparison with "finished"
            // would fail.
            std::getline(s >> std::ws, r.endReason);
        } else {
            return fail(lineNo, std::string("unknown record '") + tag + "'");
        }
    }
    // A file with no end line is no error: endFrame stays empty, and the caller works out where to
    // stop.
    return r;
}

}  // namespace app
