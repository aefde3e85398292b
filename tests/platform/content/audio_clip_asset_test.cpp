// Sounds as content: a synthesiser descriptor in a file becomes the clip the synthesiser makes from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/audio/synth.hpp"
#include "platform/content/content_library.hpp"

using namespace engine;

namespace {

// Gives each test an empty folder of its own and a library reading from it. The process id in the
// folder's name keeps test processes running side by side apart.
class ClipAssets : public ::testing::Test {
protected:
    ClipAssets() {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~ClipAssets() override {
        // The overload taking an error code does not throw on a file system error, which would end
        // the process if it escaped a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string Write(const std::string& name, const std::string& body) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its library-relative path is handed back.
        std::ofstream(root / (name + ".json")) << body;
        return name + ".json";
    }

    // Must stay above library, which is built from it. Both are initialised before the constructor
    // body creates the folder.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("arena-clip-asset-" + std::to_string(::getpid()));
    AssetKindRegistry kinds;
    ContentLibrary library{root, kinds};
};

TEST_F(ClipAssets, ASynthDescriptorGivesTheSynthesisedClip) {
    ContentErrors errors;
    auto clip = std::dynamic_pointer_cast<AudioClip>(
        library.LoadAsset(Write("Shot", R"({"kind": "AudioClip", "synth": "gunshot pitch=0.8"})"), errors));
    ASSERT_TRUE(clip) << errors.ToString();
    std::string error;
    auto expected = Synthesize("gunshot pitch=0.8", error);
    ASSERT_TRUE(expected) << error;
    // Exact equality, so the synthesiser has to give the same samples each time for the same
    // descriptor.
    EXPECT_EQ(clip->samples, expected->samples);
    EXPECT_EQ(clip->Path(), "Shot.json");
}

TEST_F(ClipAssets, BadClipsAreReportedWhereTheyAreWrong) {
    struct Case {
        const char* name;
        const char* body;
        const char* expected;
    };
    const Case cases[] = {
        {"NoSynth", R"({"kind": "AudioClip"})", "NoSynth.json: /: an audio clip needs a \"synth\""},
        {"NotText", R"({"kind": "AudioClip", "synth": 3})", "NotText.json: /synth: expected a synthesiser"},
        {"BadKind", R"({"kind": "AudioClip", "synth": "whistle"})", "BadKind.json: /synth: "},
        {"Extra", R"({"kind": "AudioClip", "synth": "hit", "loop": true})",
         "Extra.json: /loop: unknown audio clip entry \"loop\""},
    };
    // Each case has its own file name, so the one library is never asked twice for the same path.
    for (const Case& c : cases) {
        ContentErrors errors;
        EXPECT_FALSE(library.LoadAsset(Write(c.name, c.body), errors)) << c.name;
        EXPECT_TRUE(errors.Contains(c.expected)) << c.name << ":\n" << errors.ToString();
    }
}

}  // namespace
