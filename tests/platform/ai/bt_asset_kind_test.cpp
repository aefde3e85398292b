// Behaviour-tree graphs loaded as content: faults come back as content errors with the file and the JSON
// pointer of what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/ai/bt_asset.hpp"
#include "platform/ai/bt_asset_kind.hpp"
#include "platform/ai/bt_movement_tasks.hpp"
#include "platform/content/content_library.hpp"

using namespace engine;

namespace {

// Gives each test an empty content directory and a library that knows one kind of asset, the
// behaviour tree. The tests write a graph as a file and load it the way other content is loaded.
class TreeAssets : public ::testing::Test {
protected:
    TreeAssets() {
        root = std::filesystem::temp_directory_path() / ("arena-bt-kind-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left behind, so that a test
        // sees only the files it wrote.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "bots");
        auto tasks = std::make_shared<TaskRegistry>();
        RegisterMovementTasks(*tasks);
        // Declaring the global's name and type lets the loader check references to it before any
        // value exists. A graph that names an undeclared global is refused as something nothing
        // publishes.
        tasks->DeclareGlobal("All Players", BtType::ObjectList);
        RegisterBehaviourTreeKind(kinds, tasks);
        library = std::make_unique<ContentLibrary>(root, kinds);
    }
    ~TreeAssets() override {
        // The library goes before the directory it was opened on. The removal uses the overload
        // that reports through an error code, because an exception leaving a destructor would end
        // the process.
        library.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Writes bots/<name>.json holding `root` as the graph's root and `variables` as its declarations.
    std::string Write(const std::string& name, const std::string& rootNode,
                      const std::string& variables = "[]") {
        const std::string path = "bots/" + name + ".json";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when the path is returned. That path is relative to the content root, which is the form
        // LoadAsset takes.
        std::ofstream(root / path) << R"({"kind": "BehaviourTreeAsset", "variables": )" << variables
                                   << R"(, "root": )" << rootNode << "}";
        return path;
    }

    std::filesystem::path root;
    AssetKindRegistry kinds;
    std::unique_ptr<ContentLibrary> library;
};

TEST_F(TreeAssets, AGraphLoadsAsAnAssetWithItsVariables) {
    const std::string path = Write("Good",
                                   R"({"type": "Sequence", "children": [
                   {"type": "PickNearest", "list": {"global": "All Players"}, "result": {"var": "Target"}},
                   {"type": "MoveToObject", "target": {"var": "Target"}}]})",
                                   R"([{"name": "Target", "type": "object"}])");
    ContentErrors errors;
    // The cast gives null both when loading failed and when the asset has another type; the
    // assertion then prints the collected errors.
    auto tree = std::dynamic_pointer_cast<BehaviourTreeAsset>(library->LoadAsset(path, errors));
    ASSERT_TRUE(tree) << errors.ToString();
    EXPECT_EQ(library->KindOf(*tree), "BehaviourTreeAsset");
    // Three nodes: the sequence itself and its two children.
    EXPECT_EQ(tree->Nodes().size(), 3u);
    ASSERT_EQ(tree->Variables().size(), 1u);
    EXPECT_EQ(tree->Variables()[0].name, "Target");
    EXPECT_EQ(tree->Source(), path);
}

// Each message must hold the file, the JSON pointer and the reason together. Child positions count
// from zero, so the second child of the selector is /root/children/1. The case name is also the
// file name, so renaming a case means changing its expected text.
TEST_F(TreeAssets, FaultsNameTheFileAndThePointer) {
    struct Case {
        const char* name;
        std::string rootNode;
        std::string variables;
        std::string expected;
    };
    const Case cases[] = {
        {"UnknownTask", R"({"type": "Selector", "children": [{"type": "Wait"}, {"type": "Shoot"}]})", "[]",
         "bots/UnknownTask.json: /root/children/1/type: unknown node type 'Shoot'"},
        {"UnknownField", R"({"type": "Wait", "durtion": 2})", "[]",
         "bots/UnknownField.json: /root/durtion: Wait has no field 'durtion'"},
        {"WrongVariableType", R"({"type": "Wait", "duration": {"var": "D"}})",
         R"([{"name": "D", "type": "bool"}])",
         "bots/WrongVariableType.json: /root/duration: field 'duration' of Wait is a float but variable 'D' "
         "is a bool"},
        {"UndeclaredVariable", R"({"type": "MoveToObject", "target": {"var": "Targt"}})", "[]",
         "bots/UndeclaredVariable.json: /root/target: field 'target' of MoveToObject names variable 'Targt', "
         "which the tree does not declare"},
        {"UnknownGlobal",
         R"({"type": "PickNearest", "list": {"global": "All Player"}, "result": {"var": "T"}})",
         R"([{"name": "T", "type": "object"}])",
         "bots/UnknownGlobal.json: /root/list: field 'list' of PickNearest names global 'All Player', which "
         "nothing publishes"},
        {"WrongGlobalType", R"({"type": "MoveToObject", "target": {"global": "All Players"}})", "[]",
         "bots/WrongGlobalType.json: /root/target: field 'target' of MoveToObject is a object but global "
         "'All Players' is a objectList"},
        {"BadDeclaration", R"({"type": "Wait"})", R"([{"name": "D", "type": "vector"}])",
         "bots/BadDeclaration.json: /variables/0/type: unknown type 'vector'"},
    };
    for (const Case& c : cases) {
        // A new list for each case, so an error from an earlier file cannot satisfy the check for
        // this one.
        ContentErrors errors;
        EXPECT_FALSE(library->LoadAsset(Write(c.name, c.rootNode, c.variables), errors)) << c.name;
        EXPECT_TRUE(errors.Contains(c.expected)) << c.name << ":\n" << errors.ToString();
    }
}

}  // namespace
