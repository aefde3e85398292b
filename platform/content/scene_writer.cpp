/*
 * Turns a scene back into JSON by comparing it with a baseline and writing only what differs.
 * Plain objects are compared with fixed defaults and with a default-made behaviour of each type;
 * template placements are compared with the template's own objects, and the differences below the
 * root become overrides. Both sides go through the same ValueWriter code, so the comparison is
 * between JSON values rather than C++ ones. Problems gather in the caller's error list during the
 * walk, and Write gives no text if that list grew. Save opens the file only once the text exists.
 */
#include "platform/content/scene_writer.hpp"

#include <fstream>
#include <memory>
#include <unordered_map>

#include "platform/content/content_library.hpp"
#include "platform/content/detail/value_writer.hpp"
#include "platform/content/scene_ids.hpp"
#include "platform/scene/object_template.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

using ojson = nlohmann::ordered_json;

namespace {

// Flags that have no entry here are not written. The table order is also the order in the "flags"
// array, so two objects with the same flags give equal arrays.
constexpr struct {
    const char* name;
    uint32_t bit;
} kFlagNames[] = {{"navigationStatic", kObjectNavigationStatic}, {"hideInDump", kObjectHideInDump}};

// The state for writing one scene. The lambda in `values_` reads `ids_` through `this`, so a
// Writer must stay where it was built.
class Writer {
public:
    Writer(ContentLibrary& library, const Scene& scene, ContentErrors& errors)
        : library_(library),
          errors_(errors),
          file_(scene.Path()),
          ids_(scene, library.RecordOf(scene)),
          values_(
              library.Settings(), [this](const SceneObject& o) { return ids_.PathOf(o); }, errors, file_) {}

    // The parameter is spelled engine::Scene because inside this class the method's own name hides
    // the type.
    ojson Scene(const engine::Scene& scene) {
        ojson doc = {{"kind", "Scene"}};
        const SceneSettings* settings = library_.SettingsOf(scene);
        SceneSettings defaults;
        doc["settings"] = values_.Write(*FieldTypeOf<SceneSettings>(), settings ? settings : &defaults,
                                        root_.Key("settings"));
        ojson objects = ojson::array();
        JsonPath at = root_.Key("objects");
        for (size_t i = 0; i < scene.RootCount(); ++i) objects.push_back(Object(*scene.Root(i), at.Index(i)));
        doc["objects"] = std::move(objects);
        return doc;
    }

private:
    // Every value of the object itself, for comparing against a baseline.
    ojson Values(const SceneObject& o, const JsonPath& at) {
        // The array is present even when empty, so that a copy which cleared its template's only
        // flag differs from it and gets "flags": [] written.
        ojson flags = ojson::array();
        for (const auto& f : kFlagNames)
            if (o.Flags() & f.bit) flags.push_back(f.name);
        return {{"name", o.Name()},
                {"active", o.ActiveFlag()},
                {"tag", o.Tag()},
                {"layer", values_.WriteLayer(o.Layer(), at.Key("layer"))},
                {"flags", std::move(flags)},
                {"transform",
                 {{"position", values_.WriteVec3(o.LocalPosition())},
                  {"rotation", values_.WriteEuler(o.LocalRotation())},
                  {"scale", values_.WriteVec3(o.LocalScale())}}}};
    }
    // The entries of `now` that differ from `base`, transform entry by entry.
    static void Diff(const ojson& now, const ojson& base, ojson& out) {
        // `base` must hold each key that `now` holds, because reading a missing key of a const
        // JSON object is undefined. Both come from Values or from the full literal in Object. If
        // only the position differs, `out` gets a "transform" with just "position" in it.
        for (const auto& [key, v] : now.items()) {
            if (key == "transform") {
                ojson t = ojson::object();
                for (const auto& [k, x] : v.items())
                    if (x != base["transform"][k]) t[k] = x;
                if (!t.empty()) out["transform"] = std::move(t);
            } else if (v != base[key]) {
                out[key] = v;
            }
        }
    }

    ojson Object(const SceneObject& o, const JsonPath& at) {
        const SceneRecord::Entry* entry = ids_.EntryOf(o);
        // A placement's children come from its template, so they are not written as "children";
        // Placement turns their changes into overrides.
        if (entry && entry->placement) return Placement(o, *entry, at);
        const std::string& id = *ids_.PathOf(o);
        ojson j = {{"id", id}};
        // The name's baseline is the id: an object "Crate" with id "Crate" gets no "name", while
        // one with id "Crate-2" does. The whole numbers in the transform compare by value, so 0
        // here equals a 0.0 from the object.
        ojson base = {
            {"name", id},
            {"active", true},
            {"tag", "NoTag"},
            {"layer", library_.Settings().LayerName(0)},
            {"flags", ojson::array()},
            {"transform", {{"position", {0, 0, 0}}, {"rotation", {0, 0, 0}}, {"scale", {1, 1, 1}}}}};
        Diff(Values(o, at), base, j);
        ojson behaviours = ojson::array();
        JsonPath bat = at.Key("behaviours");
        for (size_t i = 0; i < o.BehaviourCount(); ++i) {
            const Behaviour& b = *o.BehaviourAt(i);
            const Behaviour* defaults = DefaultsOf(b.Type());
            // The type is written even when nothing else differs, since the entry itself says that
            // the object has the behaviour.
            ojson entry = {{"type", b.Type().name}};
            if (!b.Enabled()) entry["enabled"] = false;
            ojson fields = ojson::object();
            JsonPath fat = bat.Index(i).Key("fields");
            for (const FieldInfo& f : b.Type().fields) {
                ojson v = values_.Write(*f.type, f.Address(&b), fat.Key(f.name));
                // Without a default instance there is nothing to compare with, so the field is
                // written whatever it holds.
                if (!defaults || v != values_.Write(*f.type, f.Address(defaults), fat.Key(f.name)))
                    fields[f.name] = v;
            }
            if (!fields.empty()) entry["fields"] = std::move(fields);
            behaviours.push_back(std::move(entry));
        }
        if (!behaviours.empty()) j["behaviours"] = std::move(behaviours);
        ojson children = ojson::array();
        JsonPath cat = at.Key("children");
        for (size_t i = 0; i < o.ChildCount(); ++i) children.push_back(Object(*o.Child(i), cat.Index(i)));
        if (!children.empty()) j["children"] = std::move(children);
        return j;
    }

    // Writes the copy's root as the template path plus its own differences, then lets Overrides
    // walk copy and template side by side. Changes to the root's name, flags or transform stand
    // directly in the entry, not in "overrides".
    ojson Placement(const SceneObject& root, const SceneRecord::Entry& entry, const JsonPath& at) {
        const TemplateInfo& info = *entry.placement;
        const SceneObject& proto = info.asset->Root();
        ojson j = {{"id", entry.path}, {"template", info.path}};
        // The template's own values name its objects by their path inside this placement.
        std::string prefix = entry.path;
        ValueWriter protoValues(
            library_.Settings(),
            [&, scratch = std::string()](const SceneObject& o) mutable -> const std::string* {
                // With prefix "yard/crate", the template's "lid" becomes "yard/crate/lid" and its
                // root, whose inner path is empty, becomes "yard/crate". A copy that refers to its
                // own lid then gives the same text as the template does, and no override is
                // written for it. The returned pointer is to `scratch`, so it holds only until the
                // next call.
                const std::string* inner = info.PathOf(o);
                if (!inner) return nullptr;
                scratch = inner->empty() ? prefix : prefix + "/" + *inner;
                return &scratch;
            },
            errors_, info.path);
        Diff(Values(root, at), Values(proto, at), j);
        ojson overrides = ojson::array();
        Overrides(root, proto, info, protoValues, overrides, at);
        if (!overrides.empty()) j["overrides"] = std::move(overrides);
        return j;
    }

    // Appends one override for an object whose own values differ and one for each behaviour that
    // differs, then goes on to the children. Copy and template objects are paired by position.
    void Overrides(const SceneObject& copy, const SceneObject& proto, const TemplateInfo& info,
                   ValueWriter& protoValues, ojson& out, const JsonPath& at) {
        const std::string* inner = info.PathOf(proto);
        std::string path = inner ? *inner : std::string();
        // Placement has already written the root's own values; its behaviours are still compared
        // below.
        if (&proto != &info.asset->Root()) {
            ojson d = ojson::object();
            Diff(Values(copy, at), Values(proto, at), d);
            if (!d.empty()) {
                ojson o = {{"path", path}};
                o.update(d);
                out.push_back(std::move(o));
            }
        }
        // With unequal counts the pairing by position no longer holds, so the rest of this subtree
        // is left out after the error. Siblings are still compared, which lets one run report
        // several such objects.
        if (copy.BehaviourCount() != proto.BehaviourCount() || copy.ChildCount() != proto.ChildCount()) {
            errors_.Add(file_, at.ToString(),
                        "'" + copy.Name() + "' no longer matches object \"" + path + "\" of template \"" +
                            info.path +
                            "\" (behaviours or children were added or removed), so it cannot be written as a "
                            "placement");
            return;
        }
        for (size_t i = 0; i < copy.BehaviourCount(); ++i) {
            const Behaviour& b = *copy.BehaviourAt(i);
            const Behaviour& pb = *proto.BehaviourAt(i);
            // Fields can be compared only between behaviours of one type, because each field is
            // read at its address in both instances.
            if (&b.Type() != &pb.Type()) {
                errors_.Add(file_, at.ToString(),
                            "behaviour " + std::to_string(i) + " of '" + copy.Name() +
                                "' is not the template's " + pb.Type().name);
                continue;
            }
            ojson fields = ojson::object();
            for (const FieldInfo& f : b.Type().fields) {
                ojson v = values_.Write(*f.type, f.Address(&b), at.Key(f.name));
                if (v != protoValues.Write(*f.type, f.Address(&pb), at.Key(f.name)))
                    fields[f.name] = std::move(v);
            }
            if (fields.empty() && b.Enabled() == pb.Enabled()) continue;
            // Counts the earlier behaviours that are of this type or derived from it, the way
            // ResolveBehaviour in the reader counts. The third of three behaviours of one type
            // gets index 2; index 0 is left out.
            size_t index = 0;
            for (size_t k = 0; k < i; ++k)
                if (copy.BehaviourAt(k)->Type().IsA(b.Type())) ++index;
            ojson o = {{"path", path}, {"behaviour", b.Type().name}};
            if (index > 0) o["index"] = index;
            // Written in both directions, because the template's behaviour may be the disabled
            // one.
            if (b.Enabled() != pb.Enabled()) o["enabled"] = b.Enabled();
            if (!fields.empty()) o["fields"] = std::move(fields);
            out.push_back(std::move(o));
        }
        for (size_t i = 0; i < copy.ChildCount(); ++i)
            Overrides(*copy.Child(i), *proto.Child(i), info, protoValues, out, at);
    }

    // A default-made instance per type, alive only while writing: a process-lifetime one would outlive
    // the object registry at exit.
    const Behaviour* DefaultsOf(const TypeInfo& type) {
        auto& d = defaults_[&type];
        // A type without a create function keeps a null entry, and Object then writes all of its
        // fields.
        if (!d && type.create) d = type.create();
        return d.get();
    }

    ContentLibrary& library_;
    ContentErrors& errors_;
    std::string file_;
    std::unordered_map<const TypeInfo*, std::unique_ptr<Behaviour>> defaults_;
    SceneIds ids_;
    ValueWriter values_;
    JsonPath root_;
};

}  // namespace

std::optional<std::string> SceneWriter::Write(const Scene& scene, ContentErrors& errors) {
    // The caller's list may already hold errors, so only its growth during this call counts as
    // failure.
    size_t before = errors.Size();
    Writer w(library_, scene, errors);
    ojson doc = w.Scene(scene);
    if (errors.Size() != before) return std::nullopt;
    return doc.dump(2) + "\n";
}

bool SceneWriter::Save(const Scene& scene, const std::string& path, ContentErrors& errors) {
    auto text = Write(scene, errors);
    if (!text) return false;
    // Opening truncates the file, so this comes after the text is complete: a scene that cannot be
    // written leaves the old file as it was. Binary mode keeps the line ends as "\n" on each
    // platform.
    std::ofstream out(library_.Root() / path, std::ios::binary | std::ios::trunc);
    out << *text;
    // Closing flushes the buffer, so a write that fails late shows in the stream state only after
    // this. A file that could not be opened is caught by the same test.
    out.close();
    if (!out) {
        errors.Add(path, "", "could not be written");
        return false;
    }
    return true;
}

}  // namespace engine
