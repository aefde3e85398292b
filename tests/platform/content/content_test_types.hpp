/*
 * Supplies the behaviours that the corpus files name and that the tests inspect once content has
 * been read. Each type lists its fields and operations in Reflect, and RegisterTypes makes the
 * types known by name, so it has to run before a library reads content that uses them. The
 * authored values then land in the public members, where tests compare them. Part and Waker also
 * record what was done to them, which lets tests check wired calls and the moment of waking.
 */
#pragma once
// Behaviours and helpers shared by the content tests: a behaviour with a field of every kind the
// content format knows, a small part with wired operations, and the path of the test corpus.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/asset_kinds.hpp"
#include "platform/content/builtin_assets.hpp"
#include "platform/content/content_library.hpp"
#include "platform/reflect/wired_event.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/object_template.hpp"
#include "platform/scene/scene_object.hpp"

namespace content_test {

// The values have a gap, so reading an enum by its position in the list would give 1 for Angry and
// be noticed.
enum class Mood { Calm = 0, Angry = 3 };

// A plain record, not a behaviour: it has no registration of its own and is read as part of the
// field or list that holds it.
struct Hinge {
    static constexpr std::string_view kRecordName = "Hinge";
    float angle = 0.0f;
    engine::Ref<engine::SceneObject> pivot;
    static void Reflect(engine::RecordBuilder<Hinge>& r) {
        r.Field("angle", &Hinge::angle).Field("pivot", &Hinge::pivot);
    }
};

class Part : public engine::Behaviour {
    ARENA_BEHAVIOUR(Part, engine::Behaviour)
public:
    int32_t hp = 1;
    std::vector<std::string> calls;
    // There is no lower limit: with hp at 1, a hit of 2 leaves -1. The text is recorded so tests
    // can check both the order and the arguments of calls.
    void Hit(int32_t n) {
        hp -= n;
        calls.push_back("Hit " + std::to_string(n));
    }
    // Goes back to the default of 1, not to the value authored in the content.
    void Reset() {
        hp = 1;
        calls.push_back("Reset");
    }
    void Say(std::string s) { calls.push_back("Say " + s); }
    // The names given here are the ones content files use. An operation not listed cannot be
    // wired, which is how "Explode" gets refused.
    static void Reflect(engine::TypeBuilder<Part>& t) {
        t.Field("hp", &Part::hp)
            .Operation("Hit", &Part::Hit)
            .Operation("Reset", &Part::Reset)
            .Operation("Say", &Part::Say);
    }
};

class ArmouredPart : public Part {
    ARENA_BEHAVIOUR(ArmouredPart, Part)
public:
    float armour = 0.0f;
    // Lists only its own field; hp is reflected by Part, and content can still set it on this
    // type.
    static void Reflect(engine::TypeBuilder<ArmouredPart>& t) { t.Field("armour", &ArmouredPart::armour); }
};

// Counts creation hooks, so tests can see that a scene which failed to load never woke.
class Waker : public engine::Behaviour {
    ARENA_BEHAVIOUR(Waker, engine::Behaviour)
public:
    static int& Awakened() {
        // A static inside an inline member function, so the sources that include this header and
        // are linked together share one counter. It is never reset here; tests do that themselves.
        static int n = 0;
        return n;
    }
    engine::Ref<Part> part;
    // Stays at -1 until the hook runs, and becomes -2 when the hook finds no part, which keeps the
    // two cases apart.
    int partHpAtAwake = -1;
    void OnCreate() override {
        ++Awakened();
        partHpAtAwake = part ? part->hp : -2;
    }
    static void Reflect(engine::TypeBuilder<Waker>& t) { t.Field("part", &Waker::part); }
};

class Widget : public engine::Behaviour {
    ARENA_BEHAVIOUR(Widget, engine::Behaviour)
public:
    bool flag = false;
    int32_t count = 0;
    int64_t big = 0;
    float speed = 1.0f;
    double precise = 0.0;
    // The defaults here differ from the corpus values checked against them, so a field that was
    // never read cannot pass unnoticed.
    std::string label = "widget";
    Mood mood = Mood::Calm;
    engine::Vec2 uv;
    engine::Vec3 offset;
    engine::Quat turn;
    engine::Color tint = engine::Color::White();
    engine::Bounds box;
    engine::LayerMask mask;
    engine::AnimationCurve curve;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Part> part;
    // The template's root must hold a Part, while anyTemplate below accepts a template whatever
    // its root holds.
    engine::TemplateRef<Part> spawn;
    engine::AssetRef<engine::Material> material;
    engine::AssetRef<engine::ObjectTemplate> anyTemplate;
    std::vector<int32_t> numbers;
    std::vector<engine::Ref<Part>> parts;
    Hinge hinge;
    std::vector<Hinge> hinges;
    engine::WiredEvent onUse;

    // A new member has to be added here too; a name not listed is reported as an unknown field.
    static void Reflect(engine::TypeBuilder<Widget>& t) {
        t.Field("flag", &Widget::flag)
            .Field("count", &Widget::count)
            .Field("big", &Widget::big)
            .Field("speed", &Widget::speed)
            .Field("precise", &Widget::precise)
            .Field("label", &Widget::label)
            .Field("mood", &Widget::mood)
            .Field("uv", &Widget::uv)
            .Field("offset", &Widget::offset)
            .Field("turn", &Widget::turn)
            .Field("tint", &Widget::tint)
            .Field("box", &Widget::box)
            .Field("mask", &Widget::mask)
            .Field("curve", &Widget::curve)
            .Field("target", &Widget::target)
            .Field("part", &Widget::part)
            .Field("spawn", &Widget::spawn)
            .Field("material", &Widget::material)
            .Field("anyTemplate", &Widget::anyTemplate)
            .Field("numbers", &Widget::numbers)
            .Field("parts", &Widget::parts)
            .Field("hinge", &Widget::hinge)
            .Field("hinges", &Widget::hinges)
            .Field("onUse", &Widget::onUse);
    }
};

// Called from several fixtures and tests in one process, so adding the same type again has to be
// harmless.
inline void RegisterTypes() {
    engine::TypeRegistry::Add(Part::StaticType());
    engine::TypeRegistry::Add(ArmouredPart::StaticType());
    engine::TypeRegistry::Add(Waker::StaticType());
    engine::TypeRegistry::Add(Widget::StaticType());
}

inline std::filesystem::path CorpusDir() {
    // ARENA_SOURCE_DIR has to be defined by the build as a string; it makes the corpus reachable
    // from whatever folder the tests run in.
    return std::filesystem::path(ARENA_SOURCE_DIR) / "tests/content_corpus";
}
inline std::filesystem::path RepositoryContentDir() {
    return std::filesystem::path(ARENA_SOURCE_DIR) / "content";
}

// The first behaviour of type T on the object at `path` below `root` (names separated by '/').
template <class T>
T* Find(engine::SceneObject& root, const std::string& path) {
    // An empty path skips the loop and searches the root itself.
    engine::SceneObject* o = &root;
    size_t start = 0;
    // For "Barrel/Tip" the first pass takes characters 0 to 5 and moves start to 7; the second
    // finds no slash, takes the rest and sets start to 11, past the end. A child that is not found
    // ends the walk with null.
    while (o && start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        o = o->FindChild(path.substr(start, end - start));
        start = end + 1;
    }
    return o ? o->GetBehaviour<T>() : nullptr;
}

}  // namespace content_test

// These names are what content files write for a mood, and the numbers must stay equal to the
// enumerators above.
ARENA_ENUM_NAMES(content_test::Mood, {"Calm", 0}, {"Angry", 3});
