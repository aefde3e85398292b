// Both save records against .NET's BinaryFormatter (mono): files it writes read correctly here, files
// written here read correctly there, and with the game's own layout the bytes are identical.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "progress/save/save_codec.hpp"
#include "progress/save/save_tool_commands.hpp"

namespace fs = std::filesystem;

namespace {

// A status of -1 means the command could not be started or did not exit normally, for instance
// when a signal killed it. Any other value is the exit code.
struct ShellResult {
    int status = -1;
    std::string out;
};

// Runs a command line through the shell and waits for it. The appended redirection folds error
// output into the captured text, so a failing assertion can print what the compiler or the C#
// program complained about.
ShellResult Shell(const std::string& command) {
    ShellResult r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    // The pipe is drained to its end before pclose. A child that fills the pipe blocks until
    // somebody reads, so waiting for it first could hang on long output.
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    int status = pclose(p);
    // pclose returns a wait status and not the exit code: on Linux an exit with code 3 arrives as
    // 768, and WEXITSTATUS turns it back into 3.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Binary mode keeps each byte as stored. A file that cannot be opened yields an empty vector and
// no exception, so a missing file shows up later as a decoding or comparison failure.
std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening truncates what an earlier case left under the same name. The stream closes when the
// function returns, so the bytes are on disk before a test starts mono on the file.
void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Parses the C# program's key=value lines. Only the first '=' splits, so a value may contain more
// of them. Lines without one are skipped, and a repeated key keeps its last value.
std::map<std::string, std::string> Fields(const std::string& text) {
    std::map<std::string, std::string> m;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline still counts: end becomes the text size, start then moves
        // one past it and the loop stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (auto eq = line.find('='); eq != std::string::npos) m[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return m;
}

// Matches the comma-separated lists of the C# program: {"pistol", "rifle"} becomes "pistol,rifle",
// and an empty list becomes an empty string.
std::string Join(const std::vector<std::string>& ids) {
    std::string s;
    for (const auto& id : ids) s += (s.empty() ? "" : ",") + id;
    return s;
}

// The command-line form of a record, in the C# program's key=value arguments.
std::string Args(const SaveData& d) {
    // The single quotes are for the shell: an empty value such as EquippedGunID='' still arrives
    // as a key with nothing after it. No value may itself contain a single quote, since that would
    // end the quoting early.
    return "Level=" + std::to_string(d.Level) + " Money=" + std::to_string(d.Money) + " EquippedGunID='" +
           d.EquippedGunID + "' EquippedSkinID='" + d.EquippedSkinID + "' UnlockedGunsID='" +
           Join(d.UnlockedGunsID) + "' UnlockedSkinsID='" + Join(d.UnlockedSkinsID) + "' startDate='" +
           d.startDate + "' lastLaunchDate='" + d.lastLaunchDate + "'";
}

// Every field but the double, whose text differs ("R" there, "%.17g" here) and is compared by value.
std::map<std::string, std::string> Fields(const AnalyticsSave& a) {
    // This text serves both directions: Args passes it to the C# program, and the analytics test
    // compares it with what that program prints. A true flag is therefore written as 1, not as
    // "true".
    return {{"GameLauched", std::to_string(a.GameLauched)},
            {"GameLauchedTime", std::to_string(a.GameLauchedTime)},
            {"NumSessions", std::to_string(a.NumSessions)},
            {"LastOnlineTime", std::to_string(a.LastOnlineTime)},
            {"SessionStartTime", std::to_string(a.SessionStartTime)},
            {"CurrentLevelStarted", std::to_string(a.CurrentLevelStarted)},
            {"CurrentLevelStartTime", std::to_string(a.CurrentLevelStartTime)},
            {"LastLoadTime", std::to_string(a.LastLoadTime)},
            {"LastSaveTime", std::to_string(a.LastSaveTime)}};
}

// Seventeen significant digits are enough to bring any double back unchanged. For 0.1 + 0.2 the
// text is 0.30000000000000004, where "0.3" would name a different number.
std::string Args(const AnalyticsSave& a) {
    char playtime[64];
    std::snprintf(playtime, sizeof playtime, "%.17g", a.CurrentLevelTotalPlaytime);
    std::string s = std::string("CurrentLevelTotalPlaytime=") + playtime;
    for (const auto& [k, v] : Fields(a)) s += " " + k + "=" + v;
    return s;
}

// Builds distinct ids by counting from zero: Ids("gun_", 3) gives gun_0, gun_1 and gun_2.
std::vector<std::string> Ids(const char* prefix, int n) {
    std::vector<std::string> ids;
    for (int i = 0; i < n; ++i) ids.push_back(prefix + std::to_string(i));
    return ids;
}

// The cases are built by changing one record step by step, so each inherits what the previous one
// set. A change near the top alters the later cases too, and the save tool test picks the third by
// its index.
std::vector<SaveData> SaveCases() {
    std::vector<SaveData> cases;
    SaveData d;
    d.startDate = "-8584866275964775808";
    d.lastLaunchDate = "-8584866275964775808";
    cases.push_back(d);  // a fresh record: empty lists share one empty array
    d.Level = 3;
    d.Money = 120;
    d.EquippedGunID = "pistol";
    d.UnlockedGunsID = {"pistol", "rifle"};
    d.UnlockedSkinsID = {"pistol"};  // a string met before is referenced, here across objects
    d.lastLaunchDate = "-8584866275964775000";
    cases.push_back(d);
    // The largest 32-bit signed integer and a negative amount check the number's full width and
    // its sign.
    d.Level = 2147483647;
    d.Money = -5;
    d.EquippedSkinID = "skin_3";
    d.UnlockedGunsID = Ids("gun_", 50);
    d.UnlockedSkinsID = Ids("skin_", 5);
    cases.push_back(d);
    // Together, 300 items and 212 nulls fill a capacity of 512, so the encoder has to reproduce
    // the unused tail of the list's array as well as its items.
    d.UnlockedGunsID = Ids("g", 300);  // 212 nulls after the items: the long null run record
    d.UnlockedSkinsID = {};
    cases.push_back(d);
    return cases;
}

// Gives one record with its default values and one with each field set. The save tool test takes
// the second by index, so the order matters.
std::vector<AnalyticsSave> AnalyticsCases() {
    AnalyticsSave a;
    std::vector<AnalyticsSave> cases{a};
    a.GameLauched = true;
    a.GameLauchedTime = 638505760890000000;
    a.NumSessions = 7;
    a.LastOnlineTime = 638505761890000000;
    a.SessionStartTime = 638505762890000000;
    a.CurrentLevelStarted = true;
    a.CurrentLevelStartTime = 638505763890000000;
    // This sum is not the double nearest to 0.3, so a text form with too few digits changes the
    // value and fails the comparison.
    a.CurrentLevelTotalPlaytime = 0.1 + 0.2;
    a.LastLoadTime = -8584866275964775808;
    // One more than LastLoadTime, so swapped fields are noticed. A trip through a double would be
    // noticed too, since doubles of this size lie 1024 apart.
    a.LastSaveTime = -8584866275964775807;
    cases.push_back(a);
    return cases;
}

// Compiles the C# program once for the whole suite and keeps the results in a temporary directory.
// SetUp then decides for each test whether it can run: it is skipped without the tools and fails
// if the compilation did.
class MonoInterop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Returning here leaves dir_ empty, which is how SetUp recognises that mono or mcs is
        // missing.
        if (Shell("command -v mono && command -v mcs").status != 0) return;
        // The process id keeps test processes that run at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("arena-interop-" + std::to_string(::getpid()));
        fs::create_directories(*dir_);
        std::string source = std::string(ARENA_SOURCE_DIR) + "/tests/interop/SaveInterop.cs";
        ShellResult other = Shell("mcs -out:" + (*dir_ / "SaveInterop.exe").string() + " " + source);
        // The same source is compiled a second time with GAME_LAYOUT defined. The output name
        // matters as well: the compiler names the assembly after it, and BinaryFormatter writes
        // the assembly name into the file.
        ShellResult game =
            Shell("mcs -define:GAME_LAYOUT -out:" + (*dir_ / "Arena.exe").string() + " " + source);
        // A failed compilation is only recorded here, and SetUp reports it together with the log,
        // so each test shows the reason.
        compiled_ = other.status == 0 && game.status == 0;
        compileLog_ = other.out + game.out;
    }
    // This also runs when the tests were skipped, hence the check before the directory is removed.
    static void TearDownTestSuite() {
        if (dir_) fs::remove_all(*dir_);
        dir_.reset();
    }
    // A skip or a fatal failure in SetUp keeps the test body from running, so the bodies may use
    // dir_ and both programs without checking.
    void SetUp() override {
        if (!dir_) GTEST_SKIP() << "mono or mcs is not installed";
        ASSERT_TRUE(compiled_) << compileLog_;
    }

    // Runs the program built with another library name, member order and list capacity, or with ours.
    static ShellResult Mono(bool gameLayout, const std::string& args) {
        return Shell("mono " + (*dir_ / (gameLayout ? "Arena.exe" : "SaveInterop.exe")).string() + " " +
                     args);
    }
    // Needs dir_ to be set. Tests reuse the same few names, so each file has to be written again
    // before it is read.
    static fs::path File(const std::string& name) { return *dir_ / name; }

    // gtest keeps suite state in statics; these are owned by SetUpTestSuite/TearDownTestSuite.
    static inline std::optional<fs::path> dir_;
    static inline std::string compileLog_;
    static inline bool compiled_ = false;
};

// The files come from the build whose layout differs from the game's, so the decoder has to follow
// the names and order stored in the file and cannot rely on fixed positions.
TEST_F(MonoInterop, ReadsProgressFilesBinaryFormatterWrote) {
    for (const SaveData& d : SaveCases()) {
        ShellResult w = Mono(false, "write-save " + File("m.save").string() + " " + Args(d));
        // Stopping here matters: after a failed write, m.save could still hold the previous case
        // and the decoder would read the wrong record.
        ASSERT_EQ(w.status, 0) << w.out;
        auto decoded = DecodeSaveData(ReadBytes(File("m.save")));
        ASSERT_TRUE(decoded.record) << decoded.error;
        EXPECT_EQ(*decoded.record, d) << Args(d);
    }
}

TEST_F(MonoInterop, BinaryFormatterReadsOurProgressFiles) {
    for (const SaveData& d : SaveCases()) {
        WriteBytes(File("ours.save"), EncodeSaveData(d));
        ShellResult r = Mono(false, "read " + File("ours.save").string());
        ASSERT_EQ(r.status, 0) << r.out;
        // Looking up a key that was not printed gives an empty string, which then differs from any
        // non-empty value expected below.
        auto f = Fields(r.out);
        EXPECT_EQ(f["type"], "SaveData");
        EXPECT_EQ(f["Level"], std::to_string(d.Level));
        EXPECT_EQ(f["Money"], std::to_string(d.Money));
        EXPECT_EQ(f["EquippedGunID"], d.EquippedGunID);
        EXPECT_EQ(f["EquippedSkinID"], d.EquippedSkinID);
        EXPECT_EQ(f["UnlockedGunsID"], Join(d.UnlockedGunsID));
        EXPECT_EQ(f["UnlockedSkinsID"], Join(d.UnlockedSkinsID));
        EXPECT_EQ(f["startDate"], d.startDate);
        EXPECT_EQ(f["lastLaunchDate"], d.lastLaunchDate);
    }
}

TEST_F(MonoInterop, AnalyticsRecordCrossesBothWays) {
    for (const AnalyticsSave& a : AnalyticsCases()) {
        ASSERT_EQ(Mono(false, "write-analytics " + File("m.save").string() + " " + Args(a)).status, 0);
        auto decoded = DecodeAnalyticsSave(ReadBytes(File("m.save")));
        ASSERT_TRUE(decoded.record) << decoded.error;
        EXPECT_EQ(*decoded.record, a);

        WriteBytes(File("ours.save"), EncodeAnalyticsSave(a));
        ShellResult r = Mono(false, "read " + File("ours.save").string());
        ASSERT_EQ(r.status, 0) << r.out;
        auto f = Fields(r.out);
        EXPECT_EQ(f["type"], "AnalyticsSave");
        // The two sides print the double differently, so the text is parsed back and the numbers
        // are compared exactly, without a tolerance.
        EXPECT_EQ(std::strtod(f["CurrentLevelTotalPlaytime"].c_str(), nullptr), a.CurrentLevelTotalPlaytime);
        for (const auto& [key, want] : Fields(a)) EXPECT_EQ(f[key], want) << key;
    }
}

// Stricter than the tests above, which accept any layout that decodes to the same values: here
// member order, list capacity and library name must all agree with the encoder's output.
TEST_F(MonoInterop, BytesMatchBinaryFormatterForTheGameLayout) {
    for (const SaveData& d : SaveCases()) {
        ASSERT_EQ(Mono(true, "write-save " + File("m.save").string() + " " + Args(d)).status, 0);
        EXPECT_EQ(EncodeSaveData(d), ReadBytes(File("m.save"))) << Args(d);
    }
    for (const AnalyticsSave& a : AnalyticsCases()) {
        ASSERT_EQ(Mono(true, "write-analytics " + File("m.save").string() + " " + Args(a)).status, 0);
        EXPECT_EQ(EncodeAnalyticsSave(a), ReadBytes(File("m.save"))) << Args(a);
    }
}

}  // namespace

// The testers' tool reads the files BinaryFormatter wrote, with its other library name and member order.
TEST_F(MonoInterop, SaveToolShowsFilesBinaryFormatterWrote) {
    // The third case has 50 guns, five skins, the largest level and negative money, so the tool
    // has to print long lists and extreme numbers.
    SaveData d = SaveCases()[2];
    ASSERT_EQ(Mono(false, "write-save " + File("game.save").string() + " " + Args(d)).status, 0);
    AnalyticsSave a = AnalyticsCases()[1];
    ASSERT_EQ(Mono(false, "write-analytics " + File("analytics.save").string() + " " + Args(a)).status, 0);

    std::ostringstream out, err;
    // The tool is given only the directory and has to find both files in it by name. The callback
    // answers every lookup with no value, so --data-dir is the only location supplied.
    int code = RunSaveCommand({"show", "--data-dir", dir_->string()}, out, err,
                              [](std::string_view) { return std::nullopt; });
    ASSERT_EQ(code, 0) << err.str();
    auto j = nlohmann::json::parse(out.str());
    const auto& g = j["game"]["record"];
    EXPECT_EQ(g["Level"], d.Level);
    EXPECT_EQ(g["Money"], d.Money);
    EXPECT_EQ(g["EquippedSkinID"], d.EquippedSkinID);
    EXPECT_EQ(g["UnlockedGunsID"].get<std::vector<std::string>>(), d.UnlockedGunsID);
    EXPECT_EQ(g["UnlockedSkinsID"].get<std::vector<std::string>>(), d.UnlockedSkinsID);
    EXPECT_EQ(g["lastLaunchDate"], d.lastLaunchDate);
    // The readable date is an addition of the tool and not a field of the record, so only its
    // presence as a string is checked.
    EXPECT_TRUE(g["lastLaunchDateIso"].is_string());
    const auto& r = j["analytics"]["record"];
    EXPECT_EQ(r["NumSessions"], a.NumSessions);
    // Exact equality holds only if the tool prints the double with enough digits to restore it.
    EXPECT_EQ(r["CurrentLevelTotalPlaytime"], a.CurrentLevelTotalPlaytime);
    EXPECT_EQ(r["LastSaveTime"], a.LastSaveTime);
}
