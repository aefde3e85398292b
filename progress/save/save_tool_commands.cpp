/*
 * Runs one save-tool command from its arguments to a JSON result or a one-line error.
 * RunSaveCommand parses the arguments, resolves the data folder unless a single file was named,
 * and hands over to the show, set or reset helper, which returns the JSON to print. Helpers report
 * trouble by throwing Failure, which unwinds to RunSaveCommand and becomes the exit code. Nothing
 * is printed to the output stream until the helper has finished, so a failed command leaves that
 * stream empty.
 */
#include "progress/save/save_tool_commands.hpp"

#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/files/atomic_file.hpp"
#include "platform/json/json_value.hpp"
#include "platform/serial/nrbf_reader.hpp"
#include "platform/text/local_date.hpp"
#include "platform/text/time_span_text.hpp"
#include "progress/save/save_codec.hpp"
#include "progress/save/wall_clock.hpp"

namespace {

using Json = engine::JsonValue;
namespace files = engine::files;

constexpr const char* kUsage =
    "usage: arena save show [--data-dir D] | show --file F | set FIELD=VALUE... [--data-dir D] | reset "
    "[--data-dir D]";

// A failure the command reports as one line, with its exit code.
struct Failure {
    // 1 for trouble with files or folders, 2 for a wrong command line; 2 also makes the usage text
    // follow the message.
    int code;
    std::string message;
};

// "2024-05-01T12:34:56.1234567" for local ticks since 0001-01-01.
std::string IsoText(std::int64_t ticks) {
    // Splits the ticks into whole days and the ticks within the last day. The arithmetic expects
    // ticks of 0 or more, since a negative remainder would print as a negative time.
    std::int64_t days = ticks / engine::text::kTicksPerDay;
    std::int64_t rest = ticks % engine::text::kTicksPerDay;
    // Civil date from days since 1970-01-01 (H. Hinnant's algorithm), shifted from 0001-01-01.
    std::int64_t z = days - 719162 + 719468;
    // The algorithm starts its years on 1 March, which puts the leap day last. Day 0 here,
    // 0001-01-01, becomes z = 306, the days from 0000-03-01. An era is 400 years or 146097 days;
    // the branch for negative z makes the division round down.
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    // Year within the era, 0 to 399: the leap days are taken out before dividing by 365. For z =
    // 306 this gives 0, and the day of the year below stays 306.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0, using the fact that five months from March span 153 days. Day
    // 306 gives 1532 / 153 = 10, which is January, and the next line gives day 306 - 306 + 1 = 1.
    std::int64_t mp = (5 * doy + 2) / 153;
    std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year before, so they add one: z = 306 ends as
    // year 1, month 1, day 1.
    std::int64_t year = yoe + era * 400 + (month <= 2);
    // For 12:34:56 this is 45296: 45296 / 3600 = 12, 45296 / 60 % 60 = 34 and 45296 % 60 = 56. The
    // ticks left under one second fill the seven decimals.
    std::int64_t seconds = rest / engine::text::kTicksPerSecond;
    char text[128];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%07lld",
                  static_cast<long long>(year), static_cast<long long>(month), static_cast<long long>(day),
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60),
                  static_cast<long long>(rest % engine::text::kTicksPerSecond));
    return text;
}

Json LocalTicksIso(std::int64_t ticks) {
    // Zero or less and anything past the last valid date give null instead of an invented date;
    // the stored number is still printed beside it.
    if (ticks <= 0 || ticks > engine::text::kMaxDateTicks) return nullptr;
    return IsoText(ticks);
}

Json KindTaggedIso(std::int64_t binary) {
    // Zero is shown as null, as is a value that BinaryToLocal cannot turn into local ticks.
    if (binary == 0) return nullptr;
    std::optional<std::int64_t> local = engine::text::BinaryToLocal(binary, engine::text::SystemTimeZone());
    return local ? Json(IsoText(*local)) : Json(nullptr);
}

// The progress record's dates are decimal text of kind-tagged dates.
Json DecimalDateIso(const std::string& text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number: an empty text, "12x" or a value beyond 64 bits gives
    // null, while the stored text is printed unchanged by the caller.
    if (ec != std::errc() || end != text.data() + text.size()) return nullptr;
    return KindTaggedIso(value);
}

Json StringList(const std::vector<std::string>& texts) {
    return Json::MakeArray(std::vector<Json>(texts.begin(), texts.end()));
}

// Each Iso entry is derived for the reader of the output and has no counterpart in the record.
Json ToJson(const SaveData& d) {
    Json j;
    j.Set("Level", d.Level);
    j.Set("Money", d.Money);
    j.Set("EquippedGunID", d.EquippedGunID);
    j.Set("EquippedSkinID", d.EquippedSkinID);
    j.Set("UnlockedGunsID", StringList(d.UnlockedGunsID));
    j.Set("UnlockedSkinsID", StringList(d.UnlockedSkinsID));
    j.Set("startDate", d.startDate);
    j.Set("startDateIso", DecimalDateIso(d.startDate));
    j.Set("lastLaunchDate", d.lastLaunchDate);
    j.Set("lastLaunchDateIso", DecimalDateIso(d.lastLaunchDate));
    return j;
}

// Two date forms meet here: LastLoadTime and LastSaveTime are kind-tagged and go through
// KindTaggedIso, while the other times are plain local ticks and go through LocalTicksIso.
// Swapping the converters would print wrong dates.
Json ToJson(const AnalyticsSave& a) {
    Json j;
    j.Set("GameLauched", a.GameLauched);
    j.Set("GameLauchedTime", a.GameLauchedTime);
    j.Set("GameLauchedTimeIso", LocalTicksIso(a.GameLauchedTime));
    j.Set("NumSessions", a.NumSessions);
    j.Set("LastOnlineTime", a.LastOnlineTime);
    j.Set("LastOnlineTimeIso", LocalTicksIso(a.LastOnlineTime));
    j.Set("SessionStartTime", a.SessionStartTime);
    j.Set("SessionStartTimeIso", LocalTicksIso(a.SessionStartTime));
    j.Set("CurrentLevelStarted", a.CurrentLevelStarted);
    j.Set("CurrentLevelStartTime", a.CurrentLevelStartTime);
    j.Set("CurrentLevelStartTimeIso", LocalTicksIso(a.CurrentLevelStartTime));
    j.Set("CurrentLevelTotalPlaytime", a.CurrentLevelTotalPlaytime);
    j.Set("LastLoadTime", a.LastLoadTime);
    j.Set("LastLoadTimeIso", KindTaggedIso(a.LastLoadTime));
    j.Set("LastSaveTime", a.LastSaveTime);
    j.Set("LastSaveTimeIso", KindTaggedIso(a.LastSaveTime));
    return j;
}

// Whole bytes of a file; nullopt when it does not exist.
std::optional<std::vector<std::uint8_t>> ReadIfPresent(const std::string& path) {
    files::ReadFileResult read = files::ReadWholeFile(path);
    if (read.status == files::ReadFileResult::Status::Missing) return std::nullopt;
    // The reader's error names the file already.
    if (read.status == files::ReadFileResult::Status::Error) throw Failure{1, read.error};
    return std::move(read.bytes);
}

// The record type cannot be deduced from the arguments, so callers name it, and it must match what
// `decode` returns. The decoder's error already holds the offset; only the path is added.
template <class Record, class Decode>
Record DecodeOrFail(const std::string& path, const std::vector<std::uint8_t>& bytes, Decode decode) {
    auto decoded = decode(bytes);
    if (!decoded.record) throw Failure{1, path + ": " + decoded.error};
    return std::move(*decoded.record);
}

// `progress` picks the decoder, since the caller knows from the file name which record to expect.
// A missing file gives a null record here, because a data folder may lack either file; ShowOneFile
// treats it as a failure.
Json ShowRecordFile(const std::string& path, bool progress) {
    Json entry;
    entry.Set("file", path);
    std::optional<std::vector<std::uint8_t>> bytes = ReadIfPresent(path);
    if (!bytes) {
        entry.Set("record", nullptr);
    } else if (progress) {
        entry.Set("record", ToJson(DecodeOrFail<SaveData>(path, *bytes, DecodeSaveData)));
    } else {
        entry.Set("record", ToJson(DecodeOrFail<AnalyticsSave>(path, *bytes, DecodeAnalyticsSave)));
    }
    return entry;
}

Json ShowOneFile(const std::string& path) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadIfPresent(path);
    if (!bytes) throw Failure{1, path + ": no such file"};
    // Which record it holds is the root class's name; the decoders then check everything else.
    engine::nrbf::ReadOptions options;
    options.allowClass = engine::nrbf::IsStringListClass;
    // The bytes are parsed twice: once generically, to learn the root class, then again by the
    // decoder chosen from it.
    engine::nrbf::ReadResult read = engine::nrbf::ReadDocument(*bytes, options);
    if (!read.document) throw Failure{1, path + ": " + read.error.Text()};
    const std::string& root = read.document->Root().name;
    Json entry;
    entry.Set("file", path);
    entry.Set("class", root);
    if (root == "SaveData") {
        entry.Set("record", ToJson(DecodeOrFail<SaveData>(path, *bytes, DecodeSaveData)));
    } else if (root == "AnalyticsSave") {
        entry.Set("record", ToJson(DecodeOrFail<AnalyticsSave>(path, *bytes, DecodeAnalyticsSave)));
    } else {
        throw Failure{1, path + ": root class " + root + " is neither SaveData nor AnalyticsSave"};
    }
    return entry;
}

// Takes the whole text or nothing: "", "12x", "+5" and "2147483648" are refused, "-5" passes.
// Whether the game can use the number is checked by Apply.
std::int32_t ParseInt32(const std::string& field, const std::string& text) {
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw Failure{2, field + ": \"" + text + "\" is not a 32-bit whole number"};
    return value;
}

// Applies one FIELD=VALUE to the record.
void Apply(SaveData& d, const std::string& assignment) {
    // Splits at the first '=', so a value may contain more of them: "EquippedGunID=a=b" stores
    // "a=b". An empty value is accepted for the id fields.
    std::size_t eq = assignment.find('=');
    if (eq == std::string::npos) throw Failure{2, "\"" + assignment + "\" is not FIELD=VALUE"};
    std::string field = assignment.substr(0, eq);
    std::string value = assignment.substr(eq + 1);
    // The probe is a fresh record whose other fields are usable, so a problem can only come from
    // the value being set; an unusable Money already in the file does not block a new Level.
    // Level=2147483647 parses as an int32 but is refused, being one above kMaxLevel.
    if (field == "Level" || field == "Money") {
        // A value the game would clamp on load is refused here, so the file says what will be played.
        SaveData probe;
        (field == "Level" ? probe.Level : probe.Money) = ParseInt32(field, value);
        // The message is cut at its first ';' and given a new ending; without a ';' it is kept
        // whole.
        if (std::string problem = SaveDataFieldProblem(probe); !problem.empty())
            throw Failure{2, problem.substr(0, problem.find(';')) + ": the game cannot use it"};
        (field == "Level" ? d.Level : d.Money) = (field == "Level" ? probe.Level : probe.Money);
    } else if (field == "EquippedGunID") {
        d.EquippedGunID = value;
    } else if (field == "EquippedSkinID") {
        d.EquippedSkinID = value;
    } else if (field == "+UnlockedGunsID") {
        d.AddUnlockedGun(value);
    } else if (field == "+UnlockedSkinsID") {
        d.AddUnlockedSkin(value);
    } else {
        throw Failure{
            2, "unknown field \"" + field +
                   "\" (Level, Money, EquippedGunID, EquippedSkinID, +UnlockedGunsID, +UnlockedSkinsID)"};
    }
}

// The optionals tell an option that was not given from one given an empty path. `rest` holds the
// other arguments in order, which only `set` may have.
struct CommandLine {
    std::string command;
    std::optional<std::string> dataDir;
    std::optional<std::string> file;
    std::vector<std::string> rest;
};

// Options may stand anywhere after the command, and a repeated one keeps its last path. The
// command is checked after the loop, so an unknown option is reported ahead of an unknown command.
CommandLine Parse(const std::vector<std::string>& args) {
    if (args.empty()) throw Failure{2, "no command"};
    CommandLine c;
    c.command = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--data-dir" || a == "--file") {
            // The next argument is taken as the path whatever it looks like, even when it starts
            // with "--".
            if (i + 1 >= args.size()) throw Failure{2, a + " needs a path"};
            (a == "--data-dir" ? c.dataDir : c.file) = args[++i];
        } else if (a.starts_with("--")) {
            throw Failure{2, "unknown option " + a};
        } else {
            c.rest.push_back(a);
        }
    }
    if (c.command != "show" && c.command != "set" && c.command != "reset")
        throw Failure{2, "unknown command \"" + c.command + "\""};
    // --file names the whole path itself, so a data folder beside it would have no meaning.
    if (c.file && (c.command != "show" || c.dataDir)) throw Failure{2, "--file goes with show alone"};
    if (c.command == "set" && c.rest.empty()) throw Failure{2, "set needs at least one FIELD=VALUE"};
    if (c.command != "set" && !c.rest.empty()) throw Failure{2, "unexpected argument \"" + c.rest[0] + "\""};
    return c;
}

std::string Folder(const CommandLine& c, const files::EnvLookup& env) {
    files::DataFolder folder = files::ResolveDataFolder(c.dataDir, env);
    // An empty path is how the resolver reports failure, with the reason in `error`.
    if (folder.path.empty()) throw Failure{1, folder.error};
    return folder.path;
}

std::string PathIn(const std::string& folder, std::string_view baseName) {
    // Folder "/d" and base name "game" give "/d/game.save".
    return (std::filesystem::path(folder) / SaveFileName(baseName)).string();
}

// Works on a record in memory and writes last, so a bad file or a bad assignment, even the final
// one of several, leaves the disk untouched. A file that cannot be decoded stops the command
// instead of being replaced by a fresh record.
Json Set(const CommandLine& c, const std::string& folder) {
    std::string path = PathIn(folder, "game");
    std::optional<std::vector<std::uint8_t>> bytes = ReadIfPresent(path);
    SaveData record;
    if (bytes) {
        record = DecodeOrFail<SaveData>(path, *bytes, DecodeSaveData);
    } else {
        // No file yet: a fresh record, stamped as the game stamps one.
        record = LoadSaveData(SaveFileState::Missing, {}, WallClock::NowKindTagged()).record;
    }
    // Applied left to right, so when a field is given twice the later value stands, while the +
    // fields go on appending.
    for (const std::string& assignment : c.rest) Apply(record, assignment);

    // Done only now, so a refused assignment does not leave an empty new folder behind.
    files::DataFolder made = files::EnsureDataFolder(folder);
    if (made.path.empty()) throw Failure{1, made.error};
    files::PosixFileOps ops;
    files::FileResult written = files::WriteFileAtomically(ops, path, EncodeSaveData(record));
    if (!written.ok) throw Failure{1, written.error};
    Json entry;
    entry.Set("file", path);
    entry.Set("record", ToJson(record));
    return entry;
}

// Lists only the files it actually deleted; one that was already missing is neither listed nor an
// error. The files go one after the other, so a failure on the analytics file comes after the
// progress file has been deleted.
Json Reset(const std::string& folder) {
    Json removed = Json::MakeArray();
    for (std::string_view name : {"game", "analytics"}) {
        std::string path = PathIn(folder, name);
        if (::unlink(path.c_str()) == 0) {
            removed.Push(path);
        } else if (errno != ENOENT) {
            throw Failure{1, path + ": cannot delete: " + std::strerror(errno)};
        }
    }
    Json j;
    j.Set("removed", removed);
    return j;
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const engine::files::EnvLookup& env) {
    try {
        CommandLine c = Parse(args);
        Json result;
        if (c.command == "show" && c.file) {
            result = ShowOneFile(*c.file);
        } else if (c.command == "show") {
            std::string folder = Folder(c, env);
            // Both files go into one result, so a malformed one fails the whole command and the
            // other is not shown either; --file can still show it.
            result.Set("dataFolder", folder);
            result.Set("game", ShowRecordFile(PathIn(folder, "game"), true));
            result.Set("analytics", ShowRecordFile(PathIn(folder, "analytics"), false));
        } else if (c.command == "set") {
            result = Set(c, Folder(c, env));
        } else {
            result = Reset(Folder(c, env));
        }
        out << result.Dump(2) << '\n';
        return 0;
    } catch (const Failure& f) {
        // Only the error stream is written here.
        err << "arena save: " << f.message << '\n';
        if (f.code == 2) err << kUsage << '\n';
        return f.code;
    }
}
