/*
 * Turns the rich-text tags in a log line into terminal escape sequences, or strips them for plain
 * output. RenderLogMarkup walks the text once, asks ReadTag about each '<' it reaches, and keeps
 * the open tags in a vector used like a stack. Whatever ReadTag refuses goes out as ordinary text.
 * In terminal mode AppendStyles rebuilds the whole style from that vector, so closing a tag needs
 * no escape of its own.
 */
#include "platform/core/log_markup.hpp"

#include <cstdlib>
#include <optional>
#include <vector>

#include <unistd.h>

namespace engine {

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa" (alpha ignored), or one of the named colours rich text knows.
std::optional<Rgb> ParseColour(std::string_view v) {
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        // Checks all the digits first, so the sums below never meet HexDigit's -1.
        for (char c : v)
            if (HexDigit(c) < 0) return std::nullopt;
        // The short form doubles each digit, and d * 17 equals d * 16 + d: 'f' gives 255 and '8'
        // gives 136, the same as "ff" and "88".
        if (v.size() == 3 || v.size() == 4)
            return Rgb{HexDigit(v[0]) * 17, HexDigit(v[1]) * 17, HexDigit(v[2]) * 17};
        if (v.size() == 6 || v.size() == 8)
            return Rgb{HexDigit(v[0]) * 16 + HexDigit(v[1]), HexDigit(v[2]) * 16 + HexDigit(v[3]),
                       HexDigit(v[4]) * 16 + HexDigit(v[5])};
        return std::nullopt;
    }
    struct Named {
        std::string_view name;
        Rgb rgb;
    };
    static constexpr Named kNames[] = {
        {"red", {255, 0, 0}},      {"green", {0, 128, 0}},     {"blue", {0, 0, 255}},
        {"yellow", {255, 255, 0}}, {"white", {255, 255, 255}}, {"black", {0, 0, 0}},
        {"orange", {255, 165, 0}}, {"cyan", {0, 255, 255}},    {"magenta", {255, 0, 255}},
        {"grey", {128, 128, 128}}, {"gray", {128, 128, 128}},  {"lime", {0, 255, 0}},
        {"purple", {128, 0, 128}},
    };
    // Names must match exactly, so "Red" is no colour and its tag stays in the text.
    for (const Named& n : kNames)
        if (n.name == v) return n.rgb;
    return std::nullopt;
}

enum class Kind { Colour, Bold, Italic, Size };

struct Style {
    Kind kind;
    Rgb rgb;
};

// What a tag at the start of `rest` is, and how long it is; nullopt when it is not a tag we know.
struct Tag {
    Kind kind;
    bool closing = false;
    Rgb rgb;
    size_t length = 0;
};

std::optional<Tag> ReadTag(std::string_view rest) {
    const size_t end = rest.find('>');
    if (rest.empty() || rest.front() != '<' || end == std::string_view::npos) return std::nullopt;
    std::string_view body = rest.substr(1, end - 1);
    // kind has no default value, so each branch below must set it or return nullopt.
    Tag tag;
    // Counts both brackets: for "<b>" end is 2 and length is 3, which is how far the caller moves
    // on.
    tag.length = end + 1;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    const size_t eq = body.find('=');
    const std::string_view name = body.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
    if (name == "b" && eq == std::string_view::npos) {
        tag.kind = Kind::Bold;
    } else if (name == "i" && eq == std::string_view::npos) {
        tag.kind = Kind::Italic;
    } else if (name == "size") {
        if (!tag.closing && value.empty()) return std::nullopt;
        tag.kind = Kind::Size;
    } else if (name == "color") {
        tag.kind = Kind::Colour;
        if (!tag.closing) {
            std::optional<Rgb> rgb = ParseColour(value);
            if (!rgb) return std::nullopt;
            tag.rgb = *rgb;
        }
    } else {
        return std::nullopt;
    }
    // A closing tag takes no value: "</color=red>" is refused and stays as text.
    if (tag.closing && eq != std::string_view::npos) return std::nullopt;
    return tag;
}

// Resets everything, then replays the open tags from the outermost in, so that the inner of two
// nested colours is written last and wins. After the "</b>" in "<color=red><b>x</b>" this writes
// the reset and then red again.
void AppendStyles(std::string& out, const std::vector<Style>& open) {
    out += "\x1b[0m";
    for (const Style& s : open) {
        if (s.kind == Kind::Bold) out += "\x1b[1m";
        if (s.kind == Kind::Italic) out += "\x1b[3m";
        if (s.kind == Kind::Colour)
            out += "\x1b[38;2;" + std::to_string(s.rgb.r) + ";" + std::to_string(s.rgb.g) + ";" +
                   std::to_string(s.rgb.b) + "m";
    }
}

}  // namespace

std::string RenderLogMarkup(std::string_view text, MarkupOutput output) {
    std::string out;
    out.reserve(text.size());
    std::vector<Style> open;
    bool styled = false;
    for (size_t i = 0; i < text.size();) {
        std::optional<Tag> tag = text[i] == '<' ? ReadTag(text.substr(i)) : std::nullopt;
        if (!tag) {
            out += text[i++];
            continue;
        }
        i += tag->length;
        if (tag->closing) {
            // Closes the innermost open tag of its kind; a stray closing tag is dropped.
            for (size_t k = open.size(); k-- > 0;)
                if (open[k].kind == tag->kind) {
                    // Erasing one entry, not cutting the stack here, keeps overlapping tags right:
                    // in "<b><i>x</b>y</i>" the y stays italic.
                    open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                    break;
                }
        } else {
            open.push_back({tag->kind, tag->rgb});
        }
        // Size tags are read and tracked like the others but write no escape.
        if (output == MarkupOutput::TerminalColours && tag->kind != Kind::Size) {
            AppendStyles(out, open);
            styled = true;
        }
    }
    if (styled) out += "\x1b[0m";  // a line never leaks its colour into the next
    return out;
}

bool StderrWantsColours() {
    const char* noColour = std::getenv("NO_COLOR");
    return ::isatty(STDERR_FILENO) == 1 && !(noColour && *noColour);
}

}  // namespace engine
