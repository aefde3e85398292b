/*
 * Converts the settings to and from a small JSON file and works out where that file lives. One
 * table of names and member pointers drives both writing and parsing, so the two directions cannot
 * drift apart. Load goes through FromJson and falls back to defaults on failure, while Save goes
 * through ToJson and reports failure to its caller.
 */
#include "services/preferences/preferences.hpp"

#include <filesystem>
#include <span>
#include <system_error>

#include "platform/core/log.hpp"
#include "platform/files/atomic_file.hpp"
#include "platform/json/json_reader.hpp"

namespace {

// A preference file is a few dozen bytes; anything larger is not ours.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

// Ties a JSON name to the setting it stores. A new boolean setting needs a row in the table below,
// or it is neither written nor read.
struct Member {
    const char* name;
    bool Preferences::*field;
};
constexpr Member kMembers[] = {
    {"sound", &Preferences::Sound},
    {"haptics", &Preferences::Haptics},
    {"floatingJoystick", &Preferences::FloatingJoystick},
};

}  // namespace

std::string Preferences::ToJson() const {
    std::string out = "{";
    bool first = true;
    for (const Member& m : kMembers) {
        // The separator goes before each member rather than after it, so the last one has no
        // trailing comma, which JSON forbids. Names are written unescaped, so they must not
        // contain quotes or backslashes.
        out += first ? "\n  \"" : ",\n  \"";
        out += m.name;
        out += "\": ";
        out += this->*m.field ? "true" : "false";
        first = false;
    }
    out += "\n}\n";
    return out;
}

std::optional<Preferences> Preferences::FromJson(const std::string& text, std::string& error) {
    engine::JsonReadResult parsed = engine::ParseJsonValue(text);
    if (!parsed) {
        error = parsed.error().message;
        return std::nullopt;
    }
    const engine::JsonValue& root = parsed.value();
    if (!root.IsObject()) {
        error = std::string("the document is ") + std::string(root.TypeName()) + ", not an object";
        return std::nullopt;
    }
    // Starts from the defaults, so a missing member keeps its own: {"sound": false} turns sound
    // off and leaves haptics on and the floating joystick off.
    Preferences p;
    for (const Member& m : kMembers) {
        const engine::JsonValue* v = root.Find(m.name);
        if (!v) continue;
        // No conversion is tried: 1 or "true" is an error, and the members already read are
        // discarded with it.
        if (!v->IsBool()) {
            error =
                std::string("\"") + m.name + "\" is " + std::string(v->TypeName()) + ", not true or false";
            return std::nullopt;
        }
        p.*m.field = v->AsBool();
    }
    return p;
}

Preferences Preferences::Load(const std::string& path) {
    engine::files::ReadFileResult read = engine::files::ReadWholeFile(path, kMaxFileBytes);
    if (read.status == engine::files::ReadFileResult::Status::Missing) return {};
    std::string error = read.error;
    if (read.status == engine::files::ReadFileResult::Status::Ok) {
        std::string text(read.bytes.begin(), read.bytes.end());
        // A parse failure replaces the error text, so the warning below serves both a failed read
        // and bad content.
        if (std::optional<Preferences> p = FromJson(text, error)) return *p;
    }
    engine::Log::Warning("preferences '" + path + "' cannot be read (" + error +
                         "); using the defaults until a setting is changed");
    return {};
}

bool Preferences::Save(engine::files::FileOps& ops, const std::string& path, std::string& error) const {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder, and there is then nothing to create. A folder that
    // already exists is not an error.
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = "cannot create the folder '" + folder.string() + "' for preferences: " + ec.message();
            return false;
        }
    }
    const std::string text = ToJson();
    // These bytes point into the text, which has to stay alive until the write returns.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    engine::files::FileResult r =
        engine::files::WriteFileAtomically(ops, path, std::span(bytes, text.size()));
    if (!r.ok) error = r.error;
    return r.ok;
}

// The first non-empty choice wins, and a variable set to an empty string counts as unset. With
// XDG_CONFIG_HOME=/cfg the result is /cfg/arena/preferences.json; a data folder gets no "arena"
// level.
std::string PreferencesPath(const std::optional<std::string>& dataDir, const engine::files::EnvLookup& env) {
    namespace fs = std::filesystem;
    if (dataDir && !dataDir->empty()) return (fs::path(*dataDir) / "preferences.json").string();
    if (auto xdg = env("XDG_CONFIG_HOME"); xdg && !xdg->empty())
        return (fs::path(*xdg) / "arena" / "preferences.json").string();
    if (auto home = env("HOME"); home && !home->empty())
        return (fs::path(*home) / ".config" / "arena" / "preferences.json").string();
    return {};
}
