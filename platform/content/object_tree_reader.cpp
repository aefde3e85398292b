/*
 * Turns JSON object descriptions into scene objects in two passes. Create or Fill builds the
 * objects, their behaviours and template copies, and registers their id paths; Resolve then walks
 * the same JSON to read behaviour fields and apply template overrides. The first pass appends to
 * created_, behaviours_ and placements_ as it goes, and the second reads them back through
 * cursors, so Resolve must be given the same descriptions in the same order. Bad input is reported
 * to the shared error list and reading goes on, so one run can report several problems.
 */
#include "platform/content/detail/object_tree_reader.hpp"

#include <span>

#include "platform/content/content_library.hpp"
#include "platform/content/detail/json_file.hpp"
#include "platform/content/object_copy.hpp"
#include "platform/content/renamed_words.hpp"
#include "platform/scene/object_template.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

using nlohmann::json;

namespace {

// Entries accepted in plain objects and placements alike. Overrides accept them too, apart from
// "id".
constexpr std::string_view kObjectValueKeys[] = {"id",    "name",  "active",   "tag",
                                                 "layer", "flags", "transform"};

bool OneOf(std::string_view key, std::span<const std::string_view> keys) {
    for (auto k : keys)
        if (k == key) return true;
    return false;
}

// Pairs a flag's name in content with its bit in the object's flags.
struct FlagName {
    std::string_view name;
    uint32_t bit;
};
constexpr FlagName kFlags[] = {{"navigationStatic", kObjectNavigationStatic},
                               {"hideInDump", kObjectHideInDump}};

}  // namespace

ObjectTreeReader::ObjectTreeReader(ContentLibrary& library, const std::string& file, ContentErrors& errors)
    : library_(library), file_(file), errors_(errors), values_(library, file, errors, this) {}

void ObjectTreeReader::Error(const JsonPath& at, std::string message) {
    errors_.Add(file_, at.ToString(), std::move(message));
}

// Takes a full id path, such as "gate1/hinge" for an object inside a placed template. Returns null
// when nothing is registered under it, which during the first pass includes objects described
// further on.
SceneObject* ObjectTreeReader::FindObject(std::string_view path) const {
    auto it = ids_.find(path);
    return it == ids_.end() ? nullptr : it->second;
}

// On a duplicate, emplace leaves the first entry in place, so the path keeps naming the first
// object. The second is still built, but cannot be found by that path.
void ObjectTreeReader::Register(const std::string& path, SceneObject& o, const JsonPath& at) {
    if (!ids_.emplace(path, &o).second)
        Error(at, "id \"" + path + "\" is used by another object of this file");
}

void ObjectTreeReader::Create(const json& desc, const JsonPath& at, const MakeObject& make) {
    Build(nullptr, desc, at, &make);
}

void ObjectTreeReader::Fill(SceneObject& target, const json& desc, const JsonPath& at) {
    Build(&target, desc, at, nullptr);
}

// Exactly one of existing and make is non-null: Fill passes an object to build into, Create a way
// to make one. Each call adds exactly one entry to created_, on every path, because Resolve takes
// one entry for each description it visits.
void ObjectTreeReader::Build(SceneObject* existing, const json& desc, const JsonPath& at,
                             const MakeObject* make) {
    if (!desc.is_object()) {
        Error(at, "expected an object description, got " + DescribeJson(desc));
        // The null keeps later entries lined up with the cursor, and tells Resolve to leave this
        // description alone.
        created_.push_back(nullptr);
        return;
    }
    std::string id;
    auto idIt = desc.find("id");
    if (idIt == desc.end()) {
        // The object is still built with an empty id, so the rest of its description gets checked,
        // but it is not registered and no reference can name it.
        Error(at, "every object needs an \"id\", unique in its file");
    } else if (!idIt->is_string() || idIt->get_ref<const std::string&>().empty() ||
               idIt->get_ref<const std::string&>().find('/') != std::string::npos) {
        // The slash is reserved for joining a placement's id to the paths inside its template. An
        // id such as "a/b" could otherwise be the same as object "b" inside placement "a".
        Error(at.Key("id"), "expected an id (a non-empty string without '/'), got " + DescribeJson(*idIt));
    } else {
        id = idIt->get<std::string>();
    }
    if (desc.contains("template")) {
        BuildPlacement(existing, desc, at, make, id);
        return;
    }
    std::string name = id;
    // A name of the wrong type falls back to the id here without an error, since ApplyObjectValues
    // reports it later.
    if (auto n = desc.find("name"); n != desc.end() && n->is_string()) name = n->get<std::string>();
    SceneObject* o = existing ? existing : (*make)(name);
    if (existing) o->SetName(name);
    // Recorded before the children are built, so parents precede their children, which is the
    // order in which Resolve visits them.
    created_.push_back(o);
    if (!id.empty()) {
        Register(id, *o, at.Key("id"));
        made_.push_back({o, id, nullptr, false, at.ToString()});
    }
    BuildPlain(*o, desc, at);
}

// Builds everything except the behaviours' field values, which wait for Resolve. An unknown entry
// is reported and otherwise ignored.
void ObjectTreeReader::BuildPlain(SceneObject& o, const json& desc, const JsonPath& at) {
    for (const auto& [key, v] : desc.items()) {
        if (!OneOf(key, kObjectValueKeys) && key != "behaviours" && key != "children")
            Error(at.Key(key), "unknown object entry \"" + key +
                                   "\" (expected id, name, active, tag, layer, flags, transform, behaviours, "
                                   "children, or template and overrides)");
    }
    ApplyObjectValues(o, desc, at);
    if (auto bs = desc.find("behaviours"); bs != desc.end()) {
        JsonPath bat = at.Key("behaviours");
        if (!bs->is_array()) Error(bat, "expected a list of behaviours, got " + DescribeJson(*bs));
        // The array test belongs in the condition because size() is also non-zero for numbers,
        // strings and filled objects. Resolve makes the same test, so a value that is not a list
        // moves neither pass forward.
        for (size_t i = 0; bs->is_array() && i < bs->size(); ++i) {
            const json& b = (*bs)[i];
            JsonPath entry = bat.Index(i);
            Behaviour* made = nullptr;
            if (!b.is_object()) {
                Error(entry,
                      "expected a behaviour {\"type\": name, \"fields\": {...}}, got " + DescribeJson(b));
            } else {
                for (const auto& [key, v] : b.items())
                    if (key != "type" && key != "enabled" && key != "fields")
                        Error(entry.Key(key),
                              "unknown behaviour entry \"" + key + "\" (expected type, enabled, fields)");
                auto t = b.find("type");
                const TypeInfo* type = t != b.end() && t->is_string()
                                           ? TypeRegistry::Find(t->get_ref<const std::string&>())
                                           : nullptr;
                if (!type) {
                    Error(t != b.end() ? entry.Key("type") : entry,
                          "expected a registered behaviour type, got " +
                              (t != b.end() ? DescribeJson(*t) + RenamedHint(*t) : "none"));
                } else if (!type->create) {
                    // A type without a create function cannot be instantiated; its entry stays
                    // null.
                    Error(entry.Key("type"), "behaviour type \"" + type->name + "\" is abstract");
                } else {
                    made = o.AddBehaviour(*type);
                    if (auto e = b.find("enabled"); e != b.end()) {
                        if (e->is_boolean())
                            made->SetEnabled(e->get<bool>());
                        else
                            Error(entry.Key("enabled"), "expected true or false, got " + DescribeJson(*e));
                    }
                }
            }
            // Runs once for each list entry, with null for one that produced no behaviour. With
            // entries good, bad, good, the bad one must still take a slot, or Resolve would give
            // its fields to the third entry's behaviour.
            behaviours_.push_back(made);
        }
    }
    if (auto cs = desc.find("children"); cs != desc.end()) {
        JsonPath cat = at.Key("children");
        if (!cs->is_array()) Error(cat, "expected a list of objects, got " + DescribeJson(*cs));
        MakeObject child = [&o](std::string name) { return o.CreateChild(std::move(name)); };
        // Children register under their own id without the parent's in front, so ids must be
        // unique across the whole file, not just among siblings.
        for (size_t i = 0; cs->is_array() && i < cs->size(); ++i) Create((*cs)[i], cat.Index(i), child);
    }
    ApplyActive(o, desc, at);
}

// Builds an object from a template, then lays the description's own values over the copied ones.
// Behaviours and children can be changed only through "overrides", which Resolve applies later.
void ObjectTreeReader::BuildPlacement(SceneObject* existing, const json& desc, const JsonPath& at,
                                      const MakeObject* make, const std::string& id) {
    for (const auto& [key, v] : desc.items()) {
        if (key == "behaviours" || key == "children")
            Error(at.Key(key),
                  "a template placement cannot add " + key + "; override the template's instead");
        else if (!OneOf(key, kObjectValueKeys) && key != "template" && key != "overrides")
            Error(at.Key(key),
                  "unknown placement entry \"" + key +
                      "\" (expected id, template, overrides, name, active, tag, layer, flags, transform)");
    }
    const json& path = desc["template"];
    std::shared_ptr<const TemplateInfo> info;
    if (!path.is_string()) {
        Error(at.Key("template"), "expected the path of a template, got " + DescribeJson(path));
    } else {
        info = library_.PlaceTemplate(path.get_ref<const std::string&>(), errors_, file_, at.Key("template"));
    }
    std::string name = info ? info->asset->Root().Name() : id;
    SceneObject* o = existing ? existing : (*make)(name);
    created_.push_back(o);
    Placement placement;
    placement.info = info;
    if (info) {
        // The copy must come before ApplyObjectValues, because it sets name, tag, layer, flags,
        // transform and active state, and would overwrite what the placement asks for.
        RemapTable map = CopyObjectTree(info->asset->Root(), *o);
        placement.copies.reserve(info->objects.size());
        for (const auto& [inner, proto] : info->objects) {
            // Goes from prototype to copy by id: the map gives the id of the copy, and the
            // registry turns that id into a pointer.
            auto* copy = static_cast<SceneObject*>(ObjectRegistry::Resolve(map.Map(proto->Id())));
            placement.copies.emplace_back(inner, copy);
            // The copy is already in placement.copies, so overrides reach it even when the
            // placement has no valid id. Only the registration of a path is skipped; the placement
            // itself is registered below under its plain id.
            if (inner.empty() || id.empty()) continue;
            // A placement "gate1" of a template containing "hinge" registers "gate1/hinge", so two
            // placements of one template do not clash.
            std::string full = id + "/" + inner;
            Register(full, *copy, at.Key("template"));
            made_.push_back({copy, std::move(full), nullptr, true, at.ToString()});
        }
    }
    if (!id.empty()) {
        Register(id, *o, at.Key("id"));
        made_.push_back({o, id, info, false, at.ToString()});
    }
    ApplyObjectValues(*o, desc, at);
    ApplyActive(*o, desc, at);
    // Added even when the template could not be placed, because Resolve takes one placement for
    // each description that has a "template" entry.
    placements_.push_back(std::move(placement));
}

// Shared by plain objects, placements and overrides. An absent entry leaves the object's present
// value alone, which is how a placement keeps what its template set. A name, tag or layer that
// fails its check is reported and not applied.
void ObjectTreeReader::ApplyObjectValues(SceneObject& o, const json& desc, const JsonPath& at) {
    if (auto n = desc.find("name"); n != desc.end()) {
        if (n->is_string())
            o.SetName(n->get<std::string>());
        else
            Error(at.Key("name"), "expected a name, got " + DescribeJson(*n));
    }
    const ProjectSettings& settings = library_.Settings();
    if (auto t = desc.find("tag"); t != desc.end()) {
        if (t->is_string() && settings.HasTag(t->get_ref<const std::string&>()))
            o.SetTag(t->get<std::string>());
        else
            Error(at.Key("tag"),
                  "expected a tag listed in settings.json, got " + DescribeJson(*t) + RenamedHint(*t));
    }
    if (auto l = desc.find("layer"); l != desc.end()) {
        // Anything but a string becomes -1, the same result LayerIndex gives for an unknown or
        // empty name, so one test covers every failure.
        int layer = l->is_string() ? settings.LayerIndex(l->get_ref<const std::string&>()) : -1;
        if (layer >= 0)
            o.SetLayer(layer);
        else
            Error(at.Key("layer"),
                  "expected a layer named in settings.json, got " + DescribeJson(*l) + RenamedHint(*l));
    }
    if (auto f = desc.find("flags"); f != desc.end()) {
        JsonPath fat = at.Key("flags");
        // The list replaces the whole set and adds nothing to the old one. If a template sets
        // navigationStatic, a placement with ["hideInDump"] ends up with hideInDump alone, and an
        // empty list clears both.
        uint32_t flags = 0;
        if (!f->is_array())
            Error(fat, "expected a list of flags (navigationStatic, hideInDump), got " + DescribeJson(*f));
        for (size_t i = 0; f->is_array() && i < f->size(); ++i) {
            const json& e = (*f)[i];
            uint32_t bit = 0;
            for (const FlagName& k : kFlags)
                if (e.is_string() && e.get_ref<const std::string&>() == k.name) bit = k.bit;
            if (!bit) Error(fat.Index(i), "expected navigationStatic or hideInDump, got " + DescribeJson(e));
            flags |= bit;
        }
        o.SetFlags(flags);
    }
    if (auto t = desc.find("transform"); t != desc.end()) {
        JsonPath tat = at.Key("transform");
        if (!t->is_object()) {
            Error(tat, "expected {\"position\", \"rotation\", \"scale\"}, got " + DescribeJson(*t));
            return;
        }
        // Each part is read and set separately, so a transform with only "scale" keeps the
        // position and rotation the object had. A part that fails to read is not set.
        for (const auto& [key, v] : t->items()) {
            if (key == "position") {
                Vec3 p;
                if (values_.Read(*FieldTypeOf<Vec3>(), &p, v, tat.Key(key))) o.SetLocalPosition(p);
            } else if (key == "rotation") {
                Quat q;
                if (values_.Read(*FieldTypeOf<Quat>(), &q, v, tat.Key(key))) o.SetLocalRotation(q);
            } else if (key == "scale") {
                Vec3 s;
                if (values_.Read(*FieldTypeOf<Vec3>(), &s, v, tat.Key(key))) o.SetLocalScale(s);
            } else {
                Error(tat.Key(key),
                      "unknown transform entry \"" + key + "\" (expected position, rotation, scale)");
            }
        }
    }
}

// Kept apart from ApplyObjectValues so that BuildPlain can set the active state after the
// behaviours and children exist.
void ObjectTreeReader::ApplyActive(SceneObject& o, const json& desc, const JsonPath& at) {
    auto a = desc.find("active");
    if (a == desc.end()) return;
    if (a->is_boolean())
        o.SetActive(a->get<bool>());
    else
        Error(at.Key("active"), "expected true or false, got " + DescribeJson(*a));
}

// The second pass, mirroring Build: the object first, then its behaviours, then its children.
// Every cursor must move exactly as the first pass appended, even for entries that are then
// skipped.
void ObjectTreeReader::Resolve(const json& desc, const JsonPath& at) {
    SceneObject* o = created_[createdCursor_++];
    if (!o) return;
    if (desc.contains("template")) {
        // Taken before the early returns below, so that a placement without overrides still uses
        // up its slot.
        const Placement& p = placements_[placementCursor_++];
        auto ov = desc.find("overrides");
        if (ov == desc.end() || !p.info) return;
        JsonPath oat = at.Key("overrides");
        if (!ov->is_array()) {
            Error(oat, "expected a list of overrides, got " + DescribeJson(*ov));
            return;
        }
        for (size_t i = 0; i < ov->size(); ++i) ApplyOverride(p, (*ov)[i], oat.Index(i));
        // A placement ends here, because BuildPlacement records no behaviours and builds no
        // described children, even if the description wrongly lists some.
        return;
    }
    if (auto bs = desc.find("behaviours"); bs != desc.end() && bs->is_array()) {
        JsonPath bat = at.Key("behaviours");
        for (size_t i = 0; i < bs->size(); ++i) {
            Behaviour* b = behaviours_[behaviourCursor_++];
            if (!b) continue;
            const json& entry = (*bs)[i];
            // By now every described object is registered, so a field can refer to one that comes
            // later in the file.
            if (auto f = entry.find("fields"); f != entry.end())
                values_.ReadFields(b->Type().fields, b->Type().name, b, *f, bat.Index(i).Key("fields"));
        }
    }
    if (auto cs = desc.find("children"); cs != desc.end() && cs->is_array()) {
        JsonPath cat = at.Key("children");
        for (size_t i = 0; i < cs->size(); ++i) Resolve((*cs)[i], cat.Index(i));
    }
}

// Applies one override to a copied object: either to the object's own values or, when "behaviour"
// is present, to one of its behaviours. Overrides run in list order, so a later one wins over an
// earlier one for the same value.
void ObjectTreeReader::ApplyOverride(const Placement& p, const json& entry, const JsonPath& at) {
    if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string()) {
        Error(at, "expected an override {\"path\": id path inside the template, ...}, got " +
                      DescribeJson(entry));
        return;
    }
    const std::string& path = entry["path"].get_ref<const std::string&>();
    SceneObject* target = nullptr;
    for (const auto& [inner, copy] : p.copies)
        if (inner == path) target = copy;
    if (!target) {
        Error(at.Key("path"), "template \"" + p.info->path + "\" has no object at path \"" + path + "\"");
        return;
    }
    bool hasBehaviour = entry.contains("behaviour");
    for (const auto& [key, v] : entry.items()) {
        bool behaviourKey = key == "behaviour" || key == "index" || key == "enabled" || key == "fields";
        if (key == "path") continue;
        // Misplaced and unknown entries are reported without stopping the override; the entries
        // that fit its form are still applied.
        if (hasBehaviour && !behaviourKey) {
            Error(at.Key(key), "an override of a behaviour cannot also set the object's \"" + key + "\"");
        } else if (!hasBehaviour && behaviourKey) {
            Error(at.Key(key), "\"" + key + "\" overrides a behaviour: name its type with \"behaviour\"");
        } else if (!hasBehaviour && (!OneOf(key, kObjectValueKeys) || key == "id")) {
            Error(at.Key(key), "unknown override entry \"" + key +
                                   "\" (expected path, and name, active, tag, layer, flags, transform, or "
                                   "behaviour, index, enabled, fields)");
        }
    }
    if (!hasBehaviour) {
        ApplyObjectValues(*target, entry, at);
        ApplyActive(*target, entry, at);
        return;
    }
    const json& typeName = entry["behaviour"];
    const TypeInfo* type =
        typeName.is_string() ? TypeRegistry::Find(typeName.get_ref<const std::string&>()) : nullptr;
    if (!type) {
        Error(at.Key("behaviour"),
              "expected a registered behaviour type, got " + DescribeJson(typeName) + RenamedHint(typeName));
        return;
    }
    size_t index = 0;
    if (auto i = entry.find("index"); i != entry.end()) {
        // Only whole numbers pass: 1.0 is parsed as a floating-point number and refused.
        if (!i->is_number_integer() || i->get<int64_t>() < 0) {
            Error(at.Key("index"), "expected a behaviour index 0, 1, ..., got " + DescribeJson(*i));
            return;
        }
        index = i->get<size_t>();
    }
    Behaviour* b = nullptr;
    size_t seen = 0;
    for (size_t i = 0; i < target->BehaviourCount() && !b; ++i)
        if (target->BehaviourAt(i)->Type().IsA(*type) && seen++ == index) b = target->BehaviourAt(i);
    if (!b) {
        Error(at, "object \"" + path + "\" of template \"" + p.info->path + "\" has " + std::to_string(seen) +
                      " " + type->name + " behaviour(s), so no index " + std::to_string(index));
        return;
    }
    if (auto e = entry.find("enabled"); e != entry.end()) {
        if (e->is_boolean())
            b->SetEnabled(e->get<bool>());
        else
            Error(at.Key("enabled"), "expected true or false, got " + DescribeJson(*e));
    }
    // Fields come from the behaviour's actual type, so an override that names a base type can also
    // set fields of the derived one.
    if (auto f = entry.find("fields"); f != entry.end())
        values_.ReadFields(b->Type().fields, b->Type().name, b, *f, at.Key("fields"));
}

}  // namespace engine
