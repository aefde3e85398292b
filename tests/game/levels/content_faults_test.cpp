// `arena content check` on the game's own content with one fault put in: content the game cannot play (a
// stage nobody can be placed on, a negative enemy count, a size of nothing, a level that names no scene,
// a number beyond a float, a bot tree nested thousands deep) gives one line naming the file and the place,
// and exit code 1; never a crash.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_folder.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the built arena executable as a child process on a copy of the repository's content with
// one file spoilt, and judges it by its exit code and its error output. Each row of a table pairs
// an edit with the place and message the tool has to report, and every row gets a fresh copy, so
// faults never add up. The executable is found from the test binary's own path, read from
// /proc/self/exe: a test at build/tests/x gives build, and from there app/arena.
fs::path BuildDir() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

fs::path RepositoryContent() {
    return fs::path(ARENA_SOURCE_DIR) / "content";
}

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// The stream closes at the end of the statement, so the text is written out before the child
// process opens the file.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

struct Fault {
    const char* name;
    const char* file;  // under content/
    // Changes the parsed file; or, when it returns text, that text replaces the file.
    std::function<std::string(json&)> change;
    // Has to follow the file name directly in the error line: a path into the JSON for a bad
    // value, or a line and column when the text itself cannot be parsed. Of 3000 opening brackets,
    // the 257th is the first past the 256 levels allowed, hence column 257.
    const char* where;
    const char* message;
};

}  // namespace

TEST(ContentFaults, EachGivesOneLineWithFileAndPlaceAndExitCodeOne) {
    const fs::path arena = BuildDir() / "app" / "arena";
    if (!fs::exists(arena)) GTEST_SKIP() << "no executable at " << arena;
    const Fault faults[] = {
        {"a stage without spawn points", "scenes/Stage1.json",
         [](json& d) {
             // The edit empties object 2, but the error is expected at object 3, which carries the
             // StageGameMode that finds no spawn points.
             d["objects"][2]["children"] = json::array();
             return std::string();
         },
         "/objects/3", "StageGameMode: the scene has no spawn points"},
        {"a negative enemy count", "scenes/Stage1.json",
         [](json& d) {
             d["objects"][3]["behaviours"][0]["fields"]["EnemiesNumber"] = -1;
             return std::string();
         },
         "/objects/3/behaviours/0/fields/EnemiesNumber", "a value of 0 or more"},
        {"a position beyond a float", "scenes/Stage1.json",
         [](json& d) {
             // 1e39 still fits a double, so the file parses and only the check against a float's
             // range, about 3.4e38, can catch it.
             d["objects"][2]["children"][0]["transform"]["position"][0] = 1e39;
             return std::string();
         },
         "/objects/2/children/0/transform/position/0", "within the range of a float"},
        {"a box of no size", "templates/world/Crate.json",
         [](json& d) {
             // One zero among the three parts is enough, and the error names the whole size field,
             // not the part.
             d["root"]["behaviours"][1]["fields"]["size"] = {1, 0, 1};
             return std::string();
         },
         "/root/behaviours/1/fields/size", "above 0 in every part"},
        {"a level naming a scene the build does not have", "scenes/Boot.json",
         [](json& d) {
             for (json& b : d["objects"][0]["behaviours"])
                 if (b["type"] == "LevelLoader") b["fields"]["levels"][1]["scene"] = 42;
             return std::string();
         },
         "/objects/0", "levels/1 names build scene 42, but the build list has "},
        {"a number too large for a double", "scenes/Stage1.json",
         [](json& d) {
             std::string text = d.dump();
             auto at = text.find("\"EnemiesNumber\":2");
             return text.replace(at, 17, "\"EnemiesNumber\":1e999");
         },
         "line 1", "number overflow"},
        {"a bot tree nested thousands deep", "bots/Rookie.json",
         [](json&) { return std::string(3000, '[') + std::string(3000, ']'); }, "line 1, column 257",
         "nested deeper than 256 levels"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        const fs::path dir = test::TestFolder("arena-faults");
        // Clears what a run that stopped at an ASSERT left behind, since the removal at the end of
        // the loop is then not reached.
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(RepositoryContent(), dir / "content", fs::copy_options::recursive);
        const fs::path file = dir / "content" / f.file;
        ASSERT_TRUE(fs::exists(file)) << file;
        json doc = ReadJson(file);
        std::string replaced = f.change(doc);
        WriteText(file, replaced.empty() ? doc.dump(2) : replaced);

        const fs::path err = dir / "err.txt";
        const std::string command =
            arena.string() + " content check --content " + (dir / "content").string() + " 2>" + err.string();
        // The result is a wait status, not an exit code. A crash shows either as an abnormal exit
        // or, if the shell reports it, as a code above 128; the two checks below catch both.
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << "the check did not exit normally";
        EXPECT_EQ(WEXITSTATUS(status), 1);
        std::ifstream in(err);
        std::vector<std::string> lines;
        // Lines the command prints under its own name are not counted, so what is left has to be
        // the single error; a fault that set off follow-on errors would fail here.
        for (std::string line; std::getline(in, line);)
            if (!line.starts_with("arena content check:")) lines.push_back(line);
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "(no error line)" : lines[0] + " ...");
        // rfind from position 0 tests only the start of the line. A place is thus a prefix:
        // /objects/3 would also accept a longer path below that object.
        EXPECT_EQ(lines[0].rfind(std::string(f.file) + ": " + f.where, 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(f.message), std::string::npos) << lines[0];
        fs::remove_all(dir);
    }
}
