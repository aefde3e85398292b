// `arena save`: showing, changing and deleting the save files, and refusing malformed ones untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "progress/save/save_codec.hpp"
#include "progress/save/save_tool_commands.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class SaveToolTest : public ::testing::Test {
protected:
    SaveToolTest() {
        // The process id and the test name go into the folder name, so tests running at the same
        // time do not delete each other's files.
        folder =
            fs::temp_directory_path() / ("arena-save-tool-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~SaveToolTest() override { fs::remove_all(folder); }

    struct Run {
        int code;
        std::string out;
        std::string err;
    };
    // Runs the command inside the test process with its own streams and environment lookup. Other
    // variables come back as not set, so the settings of the machine do not reach the command.
    Run Tool(std::vector<std::string> args) {
        std::ostringstream out, err;
        // The data folder comes from the environment unless --data-dir says otherwise.
        auto env = [this](std::string_view name) -> std::optional<std::string> {
            if (name == "ARENA_DATA_DIR") return folder.string();
            return std::nullopt;
        };
        int code = RunSaveCommand(args, out, err, env);
        return {code, out.str(), err.str()};
    }
    // A wrong exit code is recorded first, together with the error text. If the output is then no
    // JSON, parse throws and ends the test.
    json Json(const Run& r) {
        EXPECT_EQ(r.code, 0) << r.err;
        return json::parse(r.out);
    }

    std::string Path(const std::string& name) const { return (folder / name).string(); }
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // The temporary stream is closed at the end of the statement, so the tool finds the whole
        // file.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    std::vector<std::uint8_t> Read(const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder;
};

}  // namespace

TEST_F(SaveToolTest, ShowPrintsEveryFieldOfBothRecordsWithDatesAsIsoText) {
    SaveData d;
    d.Level = 7;
    d.Money = 1234;
    d.EquippedGunID = "rifle";
    d.UnlockedGunsID = {"pistol", "rifle", "minigun"};
    d.startDate = "-8584866275964775808";
    // Launch dates are stored as text, so a string that is no date can still be encoded. show
    // prints it and gives null for its Iso field without failing.
    d.lastLaunchDate = "not a date";
    Write("game.save", EncodeSaveData(d));
    AnalyticsSave a;
    a.NumSessions = 4;
    a.GameLauchedTime = 638505760890000000;  // 2024-05-06 07:08:09 local
    a.CurrentLevelTotalPlaytime = 12.25;
    Write("analytics.save", EncodeAnalyticsSave(a));

    json j = Json(Tool({"show"}));
    const json& g = j["game"]["record"];
    EXPECT_EQ(j["game"]["file"], Path("game.save"));
    EXPECT_EQ(g["Level"], 7);
    EXPECT_EQ(g["Money"], 1234);
    EXPECT_EQ(g["EquippedGunID"], "rifle");
    EXPECT_EQ(g["EquippedSkinID"], "");
    EXPECT_EQ(g["UnlockedGunsID"], (json{"pistol", "rifle", "minigun"}));
    EXPECT_EQ(g["UnlockedSkinsID"], json::array());
    EXPECT_EQ(g["startDate"], "-8584866275964775808");
    EXPECT_TRUE(g["startDateIso"].is_string());
    EXPECT_TRUE(g["lastLaunchDateIso"].is_null());
    const json& r = j["analytics"]["record"];
    EXPECT_EQ(r["NumSessions"], 4);
    EXPECT_EQ(r["GameLauchedTime"], 638505760890000000);
    EXPECT_EQ(r["GameLauchedTimeIso"], "2024-05-06T07:08:09.0000000");
    EXPECT_TRUE(r["LastOnlineTimeIso"].is_null());  // 0: not set
    EXPECT_EQ(r["CurrentLevelTotalPlaytime"], 12.25);
    EXPECT_EQ(r.size(), 16u);  // ten fields, six of them dates with their text

    // With --file the class and the record stand at the top level, not under "game" or
    // "analytics".
    json one = Json(Tool({"show", "--file", Path("analytics.save")}));
    EXPECT_EQ(one["class"], "AnalyticsSave");
    EXPECT_EQ(one["record"], r);
    fs::remove(Path("analytics.save"));
    // In the data folder a missing file is normal: its record is null and the exit code is 0. A
    // missing file named with --file is an error instead.
    EXPECT_TRUE(Json(Tool({"show", "--data-dir", folder.string()}))["analytics"]["record"].is_null());
}

// set creates the file if there is none. A plain name replaces the value and a leading + adds to a
// list, so the second call adds rifle but leaves the pistol already present where it is.
TEST_F(SaveToolTest, SetChangesTheProgressRecordAndAppendsIdsOnce) {
    Run first = Tool({"set", "Level=2", "+UnlockedGunsID=pistol", "EquippedSkinID=ninja"});
    json made = Json(first)["record"];
    EXPECT_EQ(made["Level"], 2);
    EXPECT_TRUE(made["startDateIso"].is_string());  // a new record is stamped as the game stamps it
    Json(Tool({"set", "Money=40", "+UnlockedGunsID=rifle", "+UnlockedGunsID=pistol", "+UnlockedSkinsID=ninja",
               "EquippedGunID=rifle"}));

    auto back = DecodeSaveData(Read("game.save"));
    ASSERT_TRUE(back.record) << back.error;
    EXPECT_EQ(back.record->Level, 2);
    EXPECT_EQ(back.record->Money, 40);
    EXPECT_EQ(back.record->EquippedGunID, "rifle");
    EXPECT_EQ(back.record->EquippedSkinID, "ninja");
    EXPECT_EQ(back.record->UnlockedGunsID, (std::vector<std::string>{"pistol", "rifle"}));
    EXPECT_EQ(back.record->UnlockedSkinsID, (std::vector<std::string>{"ninja"}));
    // The stamp comes from the call that made the record; later changes carry it over.
    EXPECT_EQ(back.record->startDate, made["startDate"]);

    // No analytics file was written here, so game.save is the one path reported as removed.
    EXPECT_EQ(Json(Tool({"reset"}))["removed"], (json{Path("game.save")}));
    EXPECT_FALSE(fs::exists(Path("game.save")));
}

TEST_F(SaveToolTest, MalformedFilesAreReportedOnOneLineAndLeftUntouched) {
    SaveData d;
    d.UnlockedGunsID = {"pistol"};
    std::vector<std::uint8_t> valid = EncodeSaveData(d);
    // The three inputs fail in different ways: a valid file cut in half, a readable file holding
    // the wrong class, and bytes that are no such stream at all.
    const std::vector<std::vector<std::uint8_t>> bad = {
        {valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2)},
        EncodeAnalyticsSave(AnalyticsSave{}),  // the other record in the progress file
        {0xFF, 0x00, 0x01},
    };
    for (const auto& bytes : bad) {
        Write("game.save", bytes);
        // set has to decode the old record before it can change it, so it fails like show does and
        // must not replace the file with a new record.
        for (const auto& args : std::vector<std::vector<std::string>>{{"show"}, {"set", "Level=3"}}) {
            Run r = Tool(args);
            EXPECT_EQ(r.code, 1) << args[0];
            EXPECT_TRUE(r.out.empty());
            // Counting newlines checks that the message is a single, complete line.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_NE(r.err.find(Path("game.save")), std::string::npos) << r.err;
            EXPECT_EQ(Read("game.save"), bytes);
        }
    }
    Write("other.save", {0x00, 0x01, 0x00, 0x00, 0x00});
    EXPECT_EQ(Tool({"show", "--file", Path("other.save")}).code, 1);
    EXPECT_EQ(Tool({"show", "--file", Path("absent.save")}).code, 1);
}

// A bad command line exits with 2 and prints the usage, while trouble with a file exits with 1.
// 99999999999 does not fit in 32 bits; -5 and 2147483647 do, but lie outside the range that
// loading accepts for Level.
TEST_F(SaveToolTest, BadCommandLinesExitWithUsage) {
    const std::vector<std::vector<std::string>> cases = {{},
                                                         {"shw"},
                                                         {"set"},
                                                         {"set", "Level"},
                                                         {"set", "Level=x"},
                                                         {"set", "Level=99999999999"},
                                                         // values the game would clamp on load
                                                         {"set", "Level=-5"},
                                                         {"set", "Level=2147483647"},
                                                         {"set", "Money=-1"},
                                                         {"set", "Gold=3"},
                                                         {"show", "--file"},
                                                         {"show", "--frobnicate"},
                                                         {"reset", "now"}};
    for (const auto& args : cases) {
        Run r = Tool(args);
        EXPECT_EQ(r.code, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
    // Several cases are set commands with a known field, so this shows that values are checked
    // before a file is created.
    EXPECT_FALSE(fs::exists(Path("game.save")));
}

// A save the game moved aside can be read by name, and an unreadable file's error names it once.
TEST_F(SaveToolTest, ShowReadsAKeptCopyAndNamesAFileOnce) {
    SaveData d;
    d.Level = 6;
    Write("game.save.unreadable-20260101T000000Z", EncodeSaveData(d));
    // --file takes the path as it is, so a name that does not end in .save can be shown too.
    json shown = Json(Tool({"show", "--file", Path("game.save.unreadable-20260101T000000Z")}));
    EXPECT_EQ(shown["record"]["Level"], 6);

    // A directory under that name exists but cannot be read as a file, which is an error and not
    // the null record of a missing file.
    fs::create_directories(folder / "game.save");  // not a file: the read fails
    Run r = Tool({"show"});
    EXPECT_EQ(r.code, 1);
    std::string path = Path("game.save");
    // The second search begins just past the first match, so finding the path again would mean
    // that the message names it twice.
    std::size_t first = r.err.find(path);
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(path, first + path.size()), std::string::npos) << r.err;
}
