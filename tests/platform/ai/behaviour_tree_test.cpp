/*
 * Runs small behaviour trees frame by frame and checks both the status they report and the exact
 * order in which their tasks start, answer and end. Three helpers assemble a graph as JSON text,
 * Spawn turns it into a tree in the scene, and each engine tick advances it. Probe tasks answer
 * from a script and write into one trace shared by all trees, which TakeTrace returns and empties.
 * Tests that spawn a second tree to compare traces therefore disable the first one before ticking
 * again.
 */
#include <gtest/gtest.h>

#include "bt_test_support.hpp"
#include "platform/core/random.hpp"

using namespace engine;
using test::Probe;
using Trace = std::vector<std::string>;

namespace {

class Trees : public test::TreeFixture {};

// Builds a probe whose answers are read one letter per update: S succeeds, F fails, R keeps
// running and X throws. "RRS" thus needs three frames to succeed. The arguments are pasted in
// unescaped, so they must not contain quotes.
std::string P(const std::string& name, const std::string& answers) {
    return R"({"type": "Probe", "name": ")" + name + R"(", "answers": ")" + answers + R"("})";
}
// Builds a node with a list of children. The extra text lands directly after the type, so it has
// to begin with its own comma, as in , "key": 1.
std::string Node(const std::string& type, std::initializer_list<std::string> children,
                 const std::string& extra = "") {
    std::string s = R"({"type": ")" + type + "\"" + extra + R"(, "children": [)";
    bool first = true;
    for (const auto& c : children) {
        s += (first ? "" : ",") + c;
        first = false;
    }
    return s + "]}";
}
// Here the extra text stands before "root", so it has to end with a comma, the reverse of Node.
std::string Tree(const std::string& root, const std::string& extra = "") {
    return R"({)" + extra + R"("root": )" + root + "}";
}

// Each broken graph must be refused while parsing, with a message that holds the JSON pointer or
// the rule it broke. The misspelled names are intended: they prove that unknown types, fields and
// settings are errors and are not silently ignored.
TEST_F(Trees, GraphErrorsNameThePlaceAndTheFault) {
    struct Case {
        std::string json;
        std::string fragment;
    };
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {R"({"variables": []})", "no \"root\""},
        {Tree(R"({"type": "Sequense", "children": []})"), "/root/type: unknown node type 'Sequense'"},
        {Tree(Node("Inverter", {P("a", "S"), P("b", "S")})),
         "/root: Inverter needs exactly one child, has 2"},
        {Tree(Node("Sequence", {R"({"type": "Probe", "nmae": "x"})"})),
         "/root/children/0/nmae: Probe has no field 'nmae'"},
        {Tree(R"({"type": "Probe", "answers": 3})"), "field 'answers' of Probe needs a string value"},
        {Tree(R"({"type": "Wait", "duration": {"var": "D"}})",
              R"("variables": [{"name": "D", "type": "int"}],)"),
         "field 'duration' of Wait is a float but variable 'D' is a int"},
        {Tree(P("a", "S"), R"("variables": [{"name": "V", "type": "vector"}],)"),
         "/variables/0/type: unknown type 'vector'"},
        {Tree(P("a", "S"), R"("variables": [{"name": "V", "type": "int", "value": 1.5}],)"),
         "the value does not fit type int"},
        {Tree(R"({"type": "Cooldown", "durtion": 1, "child": {"type": "Wait"}})"),
         "Cooldown has no setting 'durtion'"},
    };
    for (const auto& c : cases) {
        try {
            // Only BehaviourTreeError is caught. A graph that parses is reported as accepted, and
            // an exception of another type escapes and fails the test.
            Parse(c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const BehaviourTreeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with the name of the tree's source.
            EXPECT_EQ(std::string(e.what()).rfind("test tree: ", 0), 0u) << e.what();
        }
    }
}

// In both traces c is absent: a sequence stops at the first failure and a selector at the first
// success, and the children after that are not even started.
TEST_F(Trees, SequenceAndSelectorStopAtTheDecidingChild) {
    BehaviourTree* seq = Spawn(Tree(Node("Sequence", {P("a", "S"), P("b", "F"), P("c", "S")})));
    engine.Tick();
    EXPECT_EQ(seq->LastStatus(), TaskStatus::Failure);
    EXPECT_EQ(TakeTrace(), (Trace{"start a", "a:S", "end a", "start b", "b:F", "end b"}));
    // A finished graph starts again on the next tick, so without this the sequence would add its
    // own entries to the selector's trace.
    seq->SetEnabled(false);

    BehaviourTree* sel = Spawn(Tree(Node("Selector", {P("a", "F"), P("b", "S"), P("c", "S")})));
    engine.Tick();
    EXPECT_EQ(sel->LastStatus(), TaskStatus::Success);
    EXPECT_EQ(TakeTrace(), (Trace{"start a", "a:F", "end a", "start b", "b:S", "end b"}));
}

// Frame 1 runs a and then b, which answers R; frame 2 asks only b again; frame 3 gets its S and
// goes on to c within the same frame. Starting a again in frame 2 would repeat work that had
// already succeeded.
TEST_F(Trees, RunningChildResumesNextFrameWithoutRestartingItsSiblings) {
    BehaviourTree* t = Spawn(Tree(Node("Sequence", {P("a", "S"), P("b", "RRS"), P("c", "S")})));
    engine.RunFrames(2);
    EXPECT_EQ(t->LastStatus(), TaskStatus::Running);
    EXPECT_EQ(TakeTrace(), (Trace{"start a", "a:S", "end a", "start b", "b:R", "b:R"}));
    engine.Tick();
    EXPECT_EQ(t->LastStatus(), TaskStatus::Success);
    EXPECT_EQ(TakeTrace(), (Trace{"b:S", "end b", "start c", "c:S", "end c"}));
    engine.Tick();  // a finished graph starts again from the root
    EXPECT_EQ(TakeTrace().front(), "start a");
}

// A child that has finished is not asked again while its siblings run: b ends in frame 1, and
// frame 2 updates only a. In the second tree b fails in frame 2, and a, still running, is ended at
// once, so no task is left open.
TEST_F(Trees, ParallelSucceedsWhenAllDoAndFailsAtTheFirstFailure) {
    BehaviourTree* ok = Spawn(Tree(Node("Parallel", {P("a", "RS"), P("b", "S")})));
    engine.Tick();
    EXPECT_EQ(ok->LastStatus(), TaskStatus::Running);
    engine.Tick();
    EXPECT_EQ(ok->LastStatus(), TaskStatus::Success);
    EXPECT_EQ(TakeTrace(), (Trace{"start a", "a:R", "start b", "b:S", "end b", "a:S", "end a"}));
    ok->SetEnabled(false);

    BehaviourTree* bad = Spawn(Tree(Node("Parallel", {P("a", "R"), P("b", "RF")})));
    engine.RunFrames(2);
    EXPECT_EQ(bad->LastStatus(), TaskStatus::Failure);
    EXPECT_EQ(TakeTrace(), (Trace{"start a", "a:R", "start b", "b:R", "a:R", "b:F", "end b", "end a"}));
}

TEST_F(Trees, RandomSelectorTriesEveryChildInAShuffledOrder) {
    // A fixed seed makes the 30 shuffles the same on every run, so the check on the first children
    // cannot fail by chance.
    Random::Seed(5);
    BehaviourTree* t = Spawn(Tree(Node("RandomSelector", {P("a", "F"), P("b", "F"), P("c", "F")})));
    std::set<std::string> firsts;
    for (int i = 0; i < 30; ++i) {
        engine.Tick();
        Trace trace = TakeTrace();
        // Three children with a start, an answer and an end each make 9 entries, so each tick
        // tries every child exactly once.
        EXPECT_EQ(trace.size(), 9u);
        firsts.insert(trace[0]);
    }
    EXPECT_EQ(t->LastStatus(), TaskStatus::Failure);
    // Each of the three children came first at least once, which a fixed order could not give.
    EXPECT_EQ(firsts.size(), 3u);
}

// Each case lists the status expected after each frame, and the length of that list is the number
// of ticks. A repeating decorator runs its child once per frame and answers Running in between, so
// a count of 3 takes three frames. The child's failures count as runs unless endOnFailure is set,
// which ends the first frame with Failure. UntilFailure turns the failure it waited for into
// Success.
TEST_F(Trees, Decorators) {
    struct Case {
        std::string root;
        std::vector<TaskStatus> answers;  // per frame
    };
    const Case cases[] = {
        {R"({"type": "Inverter", "child": )" + P("a", "RS") + "}",
         {TaskStatus::Running, TaskStatus::Failure}},
        {R"({"type": "Inverter", "child": )" + P("a", "F") + "}", {TaskStatus::Success}},
        {R"({"type": "Repeater", "count": 3, "child": )" + P("a", "F") + "}",
         {TaskStatus::Running, TaskStatus::Running, TaskStatus::Success}},
        {R"({"type": "Repeater", "count": 3, "endOnFailure": true, "child": )" + P("a", "F") + "}",
         {TaskStatus::Failure}},
        {R"({"type": "Repeater", "repeatForever": true, "child": )" + P("a", "S") + "}",
         {TaskStatus::Running, TaskStatus::Running, TaskStatus::Running, TaskStatus::Running}},
        {R"({"type": "UntilFailure", "child": {"type": "Probe", "answers": "SSF", "perRun": true}})",
         {TaskStatus::Running, TaskStatus::Running, TaskStatus::Success}},
    };
    for (const auto& c : cases) {
        BehaviourTree* t = Spawn(Tree(c.root));
        for (size_t f = 0; f < c.answers.size(); ++f) {
            engine.Tick();
            EXPECT_EQ(t->LastStatus(), c.answers[f]) << c.root << " frame " << f;
        }
        // Stops this tree before the next case, since all cases share one engine.
        t->SetEnabled(false);
    }
}

// Frames last 1/60 s. After the success in the first frame, 29 more frames make about 0.48 s and
// are refused; the 30th reaches 0.5 s and lets the child run again.
TEST_F(Trees, CooldownRefusesUntilItsTimeHasPassed) {
    BehaviourTree* t = Spawn(Tree(R"({"type": "Cooldown", "duration": 0.5, "child": )" + P("a", "S") + "}"));
    engine.Tick();
    EXPECT_EQ(t->LastStatus(), TaskStatus::Success);
    engine.RunFrames(29);
    EXPECT_EQ(t->LastStatus(), TaskStatus::Failure);
    engine.Tick();
    EXPECT_EQ(t->LastStatus(), TaskStatus::Success);
    // Two answers in 31 frames show that a refusal does not touch the child at all.
    EXPECT_EQ(std::count(Probe::Trace().begin(), Probe::Trace().end(), "a:S"), 2);
}

// Copies one variable into another: a stand-in for a game condition that reads and writes shared state.
class CopyTarget : public Task {
public:
    // These strings are the keys a graph uses for the task's fields, and error messages quote them
    // too. Each one can be tied to a variable of the tree or to a global.
    void Bind(TaskBinder& b) override {
        b.Field("from", from);
        b.Field("to", to);
        b.Field("threshold", threshold, 0.5f);
    }
    TaskStatus OnUpdate() override {
        // The empty check comes first because taking the front of an empty list is undefined. On
        // failure nothing is written, so the target keeps its old value.
        if (from.Get().empty() || threshold.Get() > 1.0f) return TaskStatus::Failure;
        to.Set(from.Get().front());
        return TaskStatus::Success;
    }
    SharedVar<ObjectList> from;
    SharedVar<Ref<SceneObject>> to;
    SharedVar<float> threshold;
};

// Two trees share one graph, yet each has its own variables, while the global list is seen by
// both. With a threshold of 0.2 tree a copies the player; tree b, raised to 2.0, fails and its
// target stays empty.
TEST_F(Trees, TasksBindToTreeAndGlobalVariablesByName) {
    // Registration has to come before the graph is parsed, because an unknown node type is refused
    // there.
    trees.Tasks().Register<CopyTarget>("CopyTarget");
    const std::string graph = Tree(
        R"({"type": "CopyTarget", "from": {"global": "All Players"}, "to": {"var": "Target"},
            "threshold": {"var": "HealthThreshold"}})",
        R"("variables": [{"name": "Target", "type": "object"},
                          {"name": "HealthThreshold", "type": "float", "value": 0.2}],)");
    BehaviourTree* a = Spawn(graph, "a");
    BehaviourTree* b = Spawn(graph, "b");
    b->Variables().SetFloat("HealthThreshold", 2.0f);  // set by code before the first tick: kept
    SceneObject* player = SceneObject::Create("player");
    // The global is set after the trees were spawned but before their first tick, and the tasks
    // still find it.
    trees.Globals().SetObjectList("All Players", {player});

    engine.Tick();
    EXPECT_EQ(a->LastStatus(), TaskStatus::Success);
    EXPECT_EQ(a->Variables().GetObject("Target").Get(), player);
    EXPECT_FLOAT_EQ(a->Variables().GetFloat("HealthThreshold"), 0.2f);
    EXPECT_EQ(b->LastStatus(), TaskStatus::Failure);
    EXPECT_TRUE(b->Variables().GetObject("Target").IsEmpty());

    // Writing a value of the wrong type is refused with false and an error in the log; it does not
    // throw.
    EXPECT_FALSE(a->Variables().SetInt("Target", 3));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "variable 'Target' is a object, not a int"));
}

TEST_F(Trees, GlobalOfTheWrongTypeIsReportedAndTheTreeStaysIdle) {
    trees.Tasks().Register<CopyTarget>("CopyTarget");
    trees.Globals().SetFloat("All Players", 1.0f);
    BehaviourTree* t = Spawn(Tree(R"({"type": "CopyTarget", "from": {"global": "All Players"}})"));
    engine.RunFrames(3);
    // One error after three frames: the fault is reported once and not again on every tick.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(
        log.Contains("field 'from' of CopyTarget is a objectList but global 'All Players' is a float"));
    // Inactive, not Failure: no task of this tree was ever run.
    EXPECT_EQ(t->LastStatus(), TaskStatus::Inactive);
}

// Disabling ends the task that is still running, here only b, since a had ended in the first
// frame. The trace has the end before another tick happens. Enabling again begins at the root and
// does not resume b. Deactivating the owning object ends the task in the same way.
TEST_F(Trees, DisablingEndsRunningTasksAndReenablingStartsOver) {
    BehaviourTree* t = Spawn(Tree(Node("Sequence", {P("a", "S"), P("b", "R")})));
    engine.RunFrames(3);
    TakeTrace();
    t->SetEnabled(false);
    EXPECT_EQ(TakeTrace(), (Trace{"end b"}));
    engine.RunFrames(3);
    EXPECT_TRUE(TakeTrace().empty());
    t->SetEnabled(true);
    engine.Tick();
    EXPECT_EQ(TakeTrace(), (Trace{"start a", "a:S", "end a", "start b", "b:R"}));
    t->Obj().SetActive(false);
    EXPECT_EQ(TakeTrace(), (Trace{"end b"}));
}

TEST_F(Trees, FinishedGraphStaysDoneWithoutRestart) {
    BehaviourTree* t = Spawn(Tree(P("a", "S"), R"("restartWhenComplete": false,)"));
    engine.RunFrames(3);
    EXPECT_TRUE(t->IsComplete());
    // The start, the answer and the end of a single run; restarting on each of the three frames
    // would have left 9 entries.
    EXPECT_EQ(TakeTrace().size(), 3u);
}

// The second child throws while the first is still running. The error names the object that holds
// the tree, the other tree gets its turn in the same tick, and the interrupted sibling still
// receives its end call.
TEST_F(Trees, ThrowingTaskIsLoggedAndOtherTreesRun) {
    BehaviourTree* bad = Spawn(Tree(Node("Parallel", {P("a", "R"), P("boom", "X")})), "bad");
    BehaviourTree* good = Spawn(Tree(P("ok", "S")), "good");
    engine.Tick();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception in BehaviourTree.Tick on 'bad': probe failed hard"));
    EXPECT_EQ(good->LastStatus(), TaskStatus::Success);
    Trace trace = TakeTrace();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "end a"), trace.end());  // the interrupted task ended
    (void)bad;
}

}  // namespace
