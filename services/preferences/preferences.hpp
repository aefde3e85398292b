#pragma once
// The player's own settings, kept apart from the game's save: sound, haptics and how the joystick sits.
// They live in preferences.json, in the data folder when one is given on the command line (so tests and
// simulations never reach the home folder), else in $XDG_CONFIG_HOME/arena, else ~/.config/arena. Only
// the window build writes the file.
#include <optional>
#include <string>

#include "platform/files/data_folder.hpp"
#include "platform/files/file_ops.hpp"

struct Preferences {
    bool Sound = true;
    bool Haptics = true;
    bool FloatingJoystick = false;

    bool operator==(const Preferences&) const = default;

    // The file's text: one JSON object, one member per setting.
    std::string ToJson() const;
    // The settings in `text`, or nullopt with `error` saying what is wrong. Members it does not know are
    // ignored (a newer build may have written them); a known member of the wrong type is an error.
    static std::optional<Preferences> FromJson(const std::string& text, std::string& error);

    // The file's settings; the defaults when it is missing (silently) or unreadable (with one warning
    // that names the file and the fault).
    static Preferences Load(const std::string& path);
    // Writes the file atomically, creating its folder; false with `error` naming the file and the step.
    bool Save(engine::files::FileOps& ops, const std::string& path, std::string& error) const;
};

// Where preferences.json lives; empty when neither a data folder, XDG_CONFIG_HOME nor HOME is known.
std::string PreferencesPath(const std::optional<std::string>& dataDir, const engine::files::EnvLookup& env);
