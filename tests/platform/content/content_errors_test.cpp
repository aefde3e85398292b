// Broken content: every broken file of the corpus fails the check with a message naming the file, the
// place in it and what was expected; a broken scene never loads and nothing in it wakes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "platform/content/content_check.hpp"
#include "platform/content/content_library.hpp"
#include "support/engine_fixture.hpp"
#include "tests/platform/content/content_test_types.hpp"

using namespace engine;
using namespace content_test;

namespace {

// One expected error. The file and the place must match exactly, while the message need only occur
// somewhere in the reported text. A file may have several rows, as bad_material.json does. For a
// template cycle the place is the reference that closes the loop: starting at cycle_a.json, that
// is the one inside cycle_b.json, and the chain reads a, b, a.
struct Broken {
    const char* file;
    const char* where;
    const char* message;
};

// One row per broken file: where the error is reported and what it says.
const Broken kBroken[] = {
    {"broken/bad_json.json", "line 3, column 29", "malformed JSON"},
    {"broken/unknown_behaviour.json", "/objects/0/behaviours/0/type",
     "expected a registered behaviour type, got the string \"NoSuchBehaviour\""},
    {"broken/unknown_field.json", "/objects/0/behaviours/0/fields/sped", "Widget has no field \"sped\""},
    {"broken/wrong_type.json", "/objects/0/behaviours/0/fields/speed",
     "expected a number, got the string \"fast\""},
    {"broken/dangling_reference.json", "/objects/0/behaviours/0/fields/target",
     "no object with id \"nobody\" in this file"},
    {"broken/missing_template.json", "/objects/0/template",
     "no file \"templates/Nope.json\" in the content folder"},
    {"broken/missing_asset.json", "/objects/0/behaviours/0/fields/material",
     "no file \"resources/Nope.json\" in the content folder"},
    {"broken/bad_enum.json", "/objects/0/behaviours/0/fields/mood", "expected one of Calm, Angry"},
    {"broken/bad_layer.json", "/objects/0/layer",
     "expected a layer named in settings.json, got the string \"Lava\""},
    {"broken/bad_tag.json", "/objects/0/tag", "expected a tag listed in settings.json"},
    {"broken/bad_layer_mask.json", "/objects/0/behaviours/0/fields/mask/1",
     "expected a layer named in settings.json"},
    {"broken/wrong_template_type.json", "/objects/0/behaviours/0/fields/spawn", "root holds a Part"},
    {"broken/wrong_asset_type.json", "/objects/0/behaviours/0/fields/material",
     "expected a Material asset, but \"resources/A.json\" holds a Sprite"},
    {"broken/duplicate_id.json", "/objects/1/id", "id \"a\" is used by another object of this file"},
    {"broken/missing_id.json", "/objects/0", "every object needs an \"id\""},
    {"broken/bad_override.json", "/objects/0/overrides/0/path",
     "template \"templates/Barrel.json\" has no object at path \"nope\""},
    {"broken/bad_behaviour_index.json", "/objects/0/behaviours/0/fields/part",
     "has 0 Part behaviour(s), so no index 0"},
    {"broken/bad_wired_operation.json", "/objects/0/behaviours/1/fields/onUse/0/operation",
     "expected an operation of Part, got the string \"Explode\""},
    {"broken/bad_wired_argument.json", "/objects/0/behaviours/1/fields/onUse/0/argument",
     "Part.Hit takes an int, got the string \"lots\""},
    {"broken/placement_children.json", "/objects/0/children", "a template placement cannot add children"},
    {"broken/int_out_of_range.json", "/objects/0/behaviours/0/fields/count",
     "a whole number that fits 32 bits"},
    {"broken/cycle_b.json", "/root/template",
     "template cycle: broken/cycle_a.json -> broken/cycle_b.json -> broken/cycle_a.json"},
    {"broken/cycle_a.json", "/root/children/0/template",
     "template cycle: broken/cycle_b.json -> broken/cycle_a.json -> broken/cycle_b.json"},
    {"broken/bad_material.json", "/colors/_Color", "expected a colour [r, g, b, a], got a list of 3"},
    {"broken/bad_material.json", "/", "a material needs a \"shader\""},
    {"broken/unknown_kind.json", "/kind", "unknown kind \"Texture\""},
    {"broken/bad_sprite.json", "/fields/size", "expected [x, y], got a list of 3"},
    {"broken/bad_sprite.json", "/fields/pixelsPerUnit", "Sprite has no field \"pixelsPerUnit\""},
    // Numbers the game cannot use, and text the reader must place exactly.
    {"broken/number_too_large.json", "line 1, column 102", "number overflow parsing '1e999'"},
    {"broken/float_overflow.json", "/objects/0/behaviours/0/fields/speed", "within the range of a float"},
    {"broken/non_positive_size.json", "/objects/0/behaviours/0/fields/size", "above 0 in every part"},
    {"broken/negative_count.json", "/objects/0/behaviours/0/fields/copies", "a value of 0 or more"},
    {"broken/too_deep.json", "line 1, column 354", "nested deeper than 256 levels"},
    {"broken/bad_utf8.json", "line 3, column 18", "malformed JSON"},
};

class ContentErrorsTest : public ::testing::Test {
protected:
    // The types have to be registered before content is read, or the corpus's own behaviours would
    // be reported as unknown.
    ContentErrorsTest() { RegisterTypes(); }
    AssetKindRegistry kinds;
};

TEST_F(ContentErrorsTest, CheckListsEveryBrokenFileWithFilePlaceAndExpectation) {
    ContentLibrary library(CorpusDir(), kinds);
    ContentCheckResult result = CheckAllContent(library);
    // A reference into result, which therefore has to stay alive for the rest of the test.
    const auto& errors = result.errors.All();
    for (const Broken& b : kBroken) {
        // Searches the whole list instead of comparing by position, so the order in which the
        // check visits files does not matter.
        bool found = false;
        for (const ContentError& e : errors)
            found = found || (e.file == b.file && e.where == b.where &&
                              e.message.find(b.message) != std::string::npos);
        EXPECT_TRUE(found) << "no error " << b.file << ": " << b.where << ": ..." << b.message << "\n got:\n"
                           << result.errors.ToString();
    }
    // Nothing outside broken/ is reported, and every broken file is.
    for (const ContentError& e : errors) EXPECT_EQ(e.file.rfind("broken/", 0), 0u) << e.ToString();
    // A set, because one file can give several errors and must count once.
    std::set<std::string> files;
    for (const ContentError& e : errors) files.insert(e.file);
    std::error_code ec;
    size_t brokenFiles = 0;
    // Looks only at files directly in the folder. If the folder cannot be opened, the error code
    // makes the range empty, and the count of 0 then fails the comparison below.
    for (auto& f : std::filesystem::directory_iterator(CorpusDir() / "broken", ec))
        brokenFiles += f.is_regular_file();
    // With the names already known to lie under broken/, equal counts mean that no broken file
    // passes unnoticed. A new corpus file that yields no error fails here even when no row was
    // added for it.
    EXPECT_EQ(files.size(), brokenFiles);
}

TEST_F(ContentErrorsTest, BuildListRules) {
    auto dir = std::filesystem::temp_directory_path() / ("arena_buildlist_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // A valid boot scene, so that cases naming it fail for the reason under test and not because
    // it is missing.
    std::ofstream(dir / "scenes/Boot.json") << R"({"kind": "Scene", "objects": []})";
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"scenes": []})", "the build list is empty"},
        {R"({"scenes": ["scenes/Level.json"]})", "its path must contain \"Boot\""},
        {R"({"scenes": ["scenes/Boot.json", "scenes/Boot.json"]})", "listed twice"},
        {R"({"scenes": ["scenes/Boot.json", "../outside.json"]})", "expected a scene path"},
        {R"({"scenes": ["scenes/Boot.json", "scenes/Gone.json"]})", "no file \"scenes/Gone.json\""},
        {R"({"levels": []})", "expected {\"scenes\""},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "build.json", std::ios::trunc) << c.json;
        // A new library for each case, since build.json is rewritten under the same name and
        // nothing read earlier may carry over.
        ContentLibrary library(dir, kinds);
        ContentErrors errors;
        // One bad entry empties the whole result: even where scenes/Boot.json is fine and comes
        // first, no partial list is returned.
        EXPECT_TRUE(library.ReadBuildList(errors).empty()) << c.json;
        EXPECT_TRUE(errors.Contains(c.message)) << c.json << "\n" << errors.ToString();
    }
    std::filesystem::remove_all(dir);
}

// Supplies the library for the healthy boot scene; the broken scene gets a library of its own
// inside the test.
class BrokenSceneInEngine : public ::testing::Test {
protected:
    BrokenSceneInEngine() {
        RegisterTypes();
        // The counter is static and outlives a test, so it has to start from zero here for the
        // later check to mean anything.
        Waker::Awakened() = 0;
    }
    LogCapture log;
    AssetKindRegistry kinds;
    ContentLibrary library{CorpusDir(), kinds};
};

TEST_F(BrokenSceneInEngine, ABrokenSceneLoadsNothingAndWakesNothing) {
    // A scene whose first object is fine (and would wake) and whose second is broken.
    auto dir = std::filesystem::temp_directory_path() / ("arena_broken_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::copy(CorpusDir() / "settings.json", dir / "settings.json");
    // The second object has two faults in one behaviour, which shows that reading goes on after
    // the first: the wrong type of speed must not hide the dangling target.
    std::ofstream(dir / "Half.json") << R"({"kind": "Scene", "objects": [
        {"id": "fine", "behaviours": [{"type": "Waker"}]},
        {"id": "bad", "behaviours": [{"type": "Widget", "fields": {"speed": "fast", "target": "nobody"}}]}]})";
    // Both libraries exist before the engine and are destroyed after it, because the build list's
    // functions hold them by reference.
    ContentLibrary half(dir, kinds);
    Engine engine;
    engine.Scenes().SetBuildList(
        {{"scenes/Boot.json", [&](Scene& s) { library.BuildScene("scenes/Boot.json", s); }},
         {"Half.json", [&](Scene& s) { half.BuildScene("Half.json", s); }}});
    engine.Boot();
    // Index 1 is Half.json in the list above. The load is only begun here; the tick below carries
    // it out.
    auto op = engine.Scenes().BeginLoad(1);
    engine.Tick();
    // A failed load still counts as done, so code waiting on isDone has to look at failed as well.
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    // Only the boot scene is left: the half-built one is not kept among the loaded scenes.
    EXPECT_EQ(engine.Scenes().LoadedCount(), 1u);
    // The healthy Waker comes before the broken object, so a count of 0 shows that hooks wait
    // until the whole scene has been built.
    EXPECT_EQ(Waker::Awakened(), 0);
    // Both errors of the scene, each with its file and place.
    EXPECT_NE(op->error.find("Half.json: /objects/1/behaviours/0/fields/speed: expected a number"),
              std::string::npos)
        << op->error;
    EXPECT_NE(
        op->error.find("Half.json: /objects/1/behaviours/0/fields/target: no object with id \"nobody\""),
        std::string::npos)
        << op->error;
    std::filesystem::remove_all(dir);
}

}  // namespace

// A byte-order mark is accepted and takes no column; a multi-byte character is one column, so the place
// named is the one an editor shows.
TEST(ContentJsonText, PlacesCountCharactersAndABomIsAccepted) {
    struct Case {
        const char* text;
        const char* where;  // empty: parses
    };
    // The place is the first character that cannot continue the text. In the second case the two
    // spaces, "a", the colon and a space take columns 1 to 7 and tru takes 8 to 10, so the space
    // after it is column 11. The third case also gives 11 because each two-byte letter counts
    // once; counted in bytes it would be 13.
    const Case cases[] = {
        {"\xEF\xBB\xBF{\"a\": 1}", ""},
        {"\xEF\xBB\xBF{\n  \"a\": tru }", "line 2, column 11"},
        {"{\"\xC3\xA9\xC3\xA9\": tru }", "line 1, column 11"},
        {"\x01garbage", "line 1, column 1"},
        {"{\"a\": [1, 2,\n 3, \"\x80\"]}", "line 2, column 6"},
    };
    // Read as a template file would be: the text's faults are the only errors besides its shape.
    auto dir = std::filesystem::temp_directory_path() / ("arena_json_text_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    AssetKindRegistry kinds;
    for (const Case& c : cases) {
        // Binary mode keeps the bytes as written, with no newline translation that could alter the
        // text under test.
        std::ofstream(dir / "f.json", std::ios::trunc | std::ios::binary) << c.text;
        // Each case reuses the name f.json, and a library loads a template once per path, so a
        // fresh one is needed to read the new text.
        ContentLibrary library(dir, kinds);
        ContentErrors errors;
        library.LoadTemplate("f.json", errors);
        // An empty place marks text that must parse. The object is still no valid template, so
        // other errors are allowed and only a JSON fault fails the case.
        if (*c.where == '\0') {
            EXPECT_FALSE(errors.Contains("malformed JSON")) << errors.ToString();
            continue;
        }
        // Stops the test on an empty list, because the next line reads the first element. That
        // first error must be the text's fault.
        ASSERT_FALSE(errors.Empty()) << c.text;
        EXPECT_EQ(errors.All()[0].where, c.where) << errors.ToString();
    }
    std::filesystem::remove_all(dir);
}
