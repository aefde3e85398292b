/*
 * Reads, caches and checks settings, build list, templates, assets and scenes. Templates and
 * assets go through Load, which has an entry cached before it is filled, so files can refer to
 * each other, and takes back what was cached since its start if errors appear. Scenes are not
 * cached: ReadScene fills roots supplied by its caller, and BuildScene keeps a record for the
 * scene. Nested loads share the cache, its log, the stack of templates being read and the list of
 * failed files, so the order of pushing and undoing these matters.
 */
#include "platform/content/content_library.hpp"

#include <algorithm>

#include "platform/content/detail/json_file.hpp"
#include "platform/content/detail/object_tree_reader.hpp"
#include "platform/content/detail/value_reader.hpp"
#include "platform/scene/object_template.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

using nlohmann::json;

// Compares addresses, so only objects of this very prototype are found. The root gives an empty
// path, which is not the same as nullptr for an object that is not listed.
const std::string* TemplateInfo::PathOf(const SceneObject& prototype) const {
    for (const auto& [path, o] : objects)
        if (o == &prototype) return &path;
    return nullptr;
}

const SceneRecord::Entry* SceneRecord::Find(ObjectId id) const {
    auto it = objects.find(Key(id));
    return it == objects.end() ? nullptr : &it->second;
}

namespace {
// Counts nested loads; the outermost one forgets which files failed once it ends.
struct DepthGuard {
    int& depth;
    std::vector<std::string>& failed;
    DepthGuard(int& d, std::vector<std::string>& f) : depth(d), failed(f) { ++depth; }
    ~DepthGuard() {
        // A failed file is remembered only until the outermost load ends, so the next load tries
        // it again and can pick up a corrected file. Being in a destructor, this also covers early
        // returns.
        if (--depth == 0) failed.clear();
    }
};
}  // namespace

ContentLibrary::ContentLibrary(std::filesystem::path root, const AssetKindRegistry& kinds)
    : root_(std::move(root)), kinds_(kinds) {}

// Templates and assets may name each other in a ring, or themselves. Shared owners in a ring would
// never be freed, so the references are cut first.
ContentLibrary::~ContentLibrary() {
    for (auto& [path, e] : cache_) ReleaseReferences(e);
}

namespace {
// Sets the template and asset references inside one value to null, going down through lists and
// records. A list keeps its length: three references become three nulls.
void ClearShared(const FieldType& type, void* v) {
    switch (type.Kind()) {
        case FieldKind::TemplateRef:
            type.SetTemplate(v, nullptr);
            break;
        case FieldKind::AssetRef:
            type.SetAsset(v, nullptr);
            break;
        case FieldKind::List:
            for (size_t i = 0; i < type.Size(v); ++i) ClearShared(*type.Element(), type.At(v, i));
            break;
        case FieldKind::Record:
            for (const FieldInfo& f : type.Record()->fields) ClearShared(*f.type, f.Address(v));
            break;
        default:
            break;
    }
}
// Clears the reflected fields of the behaviours on an object and on its descendants; members that
// are not reflected are left alone.
void ClearTree(SceneObject& o) {
    for (size_t i = 0; i < o.BehaviourCount(); ++i) {
        Behaviour* b = o.BehaviourAt(i);
        for (const FieldInfo& f : b->Type().fields) ClearShared(*f.type, f.Address(b));
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) ClearTree(*o.Child(i));
}
}  // namespace

void ContentLibrary::ReleaseReferences(Entry& e) {
    // Only templates have info. An asset of a custom kind has no field list, so nothing in it is
    // cleared.
    if (e.info) {
        ClearTree(e.info->asset->Root());
    } else if (e.kind && e.kind->fields && e.asset) {
        for (const FieldInfo& f : e.kind->fields->fields)
            ClearShared(*f.type, f.Address(e.kind->fieldsOf(*e.asset)));
    }
}

const ProjectSettings& ContentLibrary::Settings() {
    // Read once, on first use. If the file is missing or malformed, default settings stand in from
    // then on and the errors stay in settingsErrors_.
    if (!settings_) {
        std::string file(kSettingsFile);
        auto text = ReadTextFile(root_ / file);
        if (!text) {
            settingsErrors_.Add(file, "", "missing: the content folder needs its project settings");
            settings_ = std::make_unique<ProjectSettings>();
        } else if (auto doc = ParseJson(*text, file, settingsErrors_)) {
            settings_ = std::make_unique<ProjectSettings>(ProjectSettings::Read(*doc, file, settingsErrors_));
        } else {
            settings_ = std::make_unique<ProjectSettings>();
        }
    }
    return *settings_;
}

const ContentErrors& ContentLibrary::SettingsErrors() {
    // Forces the read: before it the list would be empty and look like success.
    Settings();
    return settingsErrors_;
}

// Returns the scene paths by build index. One faulty entry empties the result, since leaving out
// just that entry would shift the index of the scenes after it.
std::vector<std::string> ContentLibrary::ReadBuildList(ContentErrors& errors) {
    std::string file(kBuildListFile);
    std::vector<std::string> scenes;
    auto text = ReadTextFile(root_ / file);
    if (!text) {
        errors.Add(file, "", "missing: the content folder needs its build list");
        return scenes;
    }
    auto doc = ParseJson(*text, file, errors);
    if (!doc) return scenes;
    JsonPath top;
    if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array()) {
        errors.Add(file, "/", "expected {\"scenes\": [scene paths by build index]}");
        return scenes;
    }
    for (const auto& [key, v] : doc->items())
        if (key != "scenes")
            errors.Add(file, top.Key(key).ToString(), "unknown entry \"" + key + "\" (expected scenes)");
    const json& list = (*doc)["scenes"];
    JsonPath at = top.Key("scenes");
    if (list.empty())
        errors.Add(file, at.ToString(), "the build list is empty: index 0 must be the boot scene");
    // Counted after the checks on the document as a whole, so an unknown key is reported without
    // discarding the scenes.
    size_t before = errors.Size();
    for (size_t i = 0; i < list.size(); ++i) {
        const json& p = list[i];
        JsonPath pat = at.Index(i);
        // The type test must come first, because get_ref throws on a value that is not a string.
        if (!p.is_string() || !IsValidContentPath(p.get_ref<const std::string&>())) {
            errors.Add(file, pat.ToString(),
                       "expected a scene path like \"scenes/Level1.json\", got " + DescribeJson(p));
            continue;
        }
        // From here on a fault does not skip the entry, so one path can collect several errors: a
        // first entry without the marker and without a file gets two.
        const std::string& path = p.get_ref<const std::string&>();
        if (i == 0 && path.find(kBootMarker) == std::string::npos)
            errors.Add(file, pat.ToString(),
                       "build index 0 is the boot scene: its path must contain \"Boot\", got " + p.dump());
        if (i > 0 && path.find(kBootMarker) != std::string::npos)
            errors.Add(
                file, pat.ToString(),
                "only build index 0 may be a boot scene (its path contains \"Boot\"), got " + p.dump());
        if (std::find(scenes.begin(), scenes.end(), path) != scenes.end())
            errors.Add(file, pat.ToString(), "scene " + p.dump() + " is listed twice");
        if (!std::filesystem::is_regular_file(root_ / path))
            errors.Add(file, pat.ToString(), "no file " + p.dump() + " in the content folder");
        scenes.push_back(path);
    }
    if (errors.Size() != before) scenes.clear();
    return scenes;
}

std::vector<BuildEntry> ContentLibrary::MakeBuildEntries(ContentErrors& errors) {
    std::vector<BuildEntry> entries;
    // The callback keeps its own copy of the path but a bare pointer to the library, which must
    // therefore outlive the entries.
    for (std::string& path : ReadBuildList(errors))
        entries.push_back({path, [this, path](Scene& scene) { BuildScene(path, scene); }});
    return entries;
}

// Reads a file and makes sure it is an object with a string "kind", so callers can use that key
// without checking. A missing file is reported at the place that named it, if there is one;
// malformed JSON is reported against the file itself.
std::optional<ContentDocument> ContentLibrary::ReadDocument(const std::string& path, ContentErrors& errors,
                                                            const std::string& fromFile, const JsonPath& at) {
    auto text = ReadTextFile(root_ / path);
    if (!text) {
        if (fromFile.empty())
            errors.Add(path, "", "no such file in the content folder");
        else
            errors.Add(fromFile, at.ToString(), "no file \"" + path + "\" in the content folder");
        return std::nullopt;
    }
    auto doc = ParseJson(*text, path, errors);
    if (doc && (!doc->is_object() || !doc->contains("kind") || !(*doc)["kind"].is_string())) {
        errors.Add(path, "/", "expected an object with a \"kind\" (Scene, Template or an asset kind)");
        return std::nullopt;
    }
    return doc;
}

// Takes back the caching done since a mark in the log. With the log at A, B, C and a mark of 1, B
// and C go and A stays.
void ContentLibrary::Forget(size_t fromLogIndex) {
    for (size_t i = fromLogIndex; i < cacheLog_.size(); ++i) {
        auto it = cache_.find(cacheLog_[i]);
        if (it == cache_.end()) continue;
        // Entries read together may hold each other, so erasing alone might not free them.
        ReleaseReferences(it->second);
        cache_.erase(it);
    }
    // Without the min, a mark beyond the end would make resize grow the log with empty paths.
    cacheLog_.resize(std::min(cacheLog_.size(), fromLogIndex));
}

// Returns the entry for a path, from the cache or by reading the file, or nullptr on failure. The
// entry may still be incomplete when its file is being read further up the call stack; a caller
// that needs finished objects must look at `complete`. The pointer leads into cache_, where Forget
// may erase the entry, so it is for immediate use.
const ContentLibrary::Entry* ContentLibrary::Load(std::string_view pathView, Want want, ContentErrors& errors,
                                                  const std::string& fromFile, const JsonPath& at) {
    std::string path(pathView);
    // Reports at the place that named the file, or against the file itself when it was asked for
    // directly.
    auto referrer = [&](std::string message) {
        if (fromFile.empty())
            errors.Add(path, "", std::move(message));
        else
            errors.Add(fromFile, at.ToString(), std::move(message));
    };
    if (!IsValidContentPath(path)) {
        referrer("expected a path under the content folder like \"templates/Crate.json\", got \"" + path +
                 "\"");
        return nullptr;
    }
    // Only a request for a template is checked. A request for an asset accepts a template as well,
    // which the content check relies on.
    auto wrongKind = [&](const Entry& e) {
        bool isTemplate = e.info != nullptr;
        if (want == Want::Template && !isTemplate) {
            referrer("expected a template, but \"" + path + "\" holds a " + KindOf(*e.asset));
            return true;
        }
        return false;
    };
    if (auto it = cache_.find(path); it != cache_.end()) return wrongKind(it->second) ? nullptr : &it->second;
    // This file failed earlier in the same outermost load and its errors are already listed, so
    // nothing is added.
    if (std::find(failedNow_.begin(), failedNow_.end(), path) != failedNow_.end()) return nullptr;

    DepthGuard depth(depth_, failedNow_);
    // Both marks are taken before reading: one shows whether this file or one it pulled in failed,
    // the other how far to roll back.
    size_t errorsBefore = errors.Size();
    size_t logMark = cacheLog_.size();
    auto doc = ReadDocument(path, errors, fromFile, at);
    if (doc) {
        const std::string& kind = (*doc)["kind"].get_ref<const std::string&>();
        if (kind == "Template") {
            ReadTemplate(path, *doc, errors);
        } else if (kind == "Scene") {
            referrer("expected a template or an asset, but \"" + path + "\" is a scene");
        } else if (const AssetKind* k = kinds_.Find(kind)) {
            ReadAsset(path, *doc, *k, errors);
        } else {
            std::string known;
            for (const auto& n : kinds_.Names()) known += ", " + n;
            errors.Add(path, "/kind",
                       "unknown kind \"" + kind + "\" (expected Scene, Template" + known + ")");
        }
    }
    // One error discards this entry and those cached after it, sound ones included, because they
    // may refer to it. If A loads B cleanly and then fails itself, both go, and B is read afresh
    // when next asked for.
    if (errors.Size() != errorsBefore) {
        Forget(logMark);
        failedNow_.push_back(path);
        return nullptr;
    }
    auto it = cache_.find(path);
    if (it == cache_.end()) return nullptr;
    // Set only after success; until then PlaceTemplate refuses the entry.
    it->second.complete = true;
    return wrongKind(it->second) ? nullptr : &it->second;
}

// Builds the prototype from "root". On a fault it just adds to errors and leaves the half-made
// entry in the cache; Load compares the error count and takes it out.
void ContentLibrary::ReadTemplate(const std::string& path, const ContentDocument& doc,
                                  ContentErrors& errors) {
    JsonPath top;
    for (const auto& [key, v] : doc.items())
        if (key != "kind" && key != "root")
            errors.Add(path, top.Key(key).ToString(),
                       "unknown template entry \"" + key + "\" (expected kind, root)");
    auto root = doc.find("root");
    if (root == doc.end()) {
        errors.Add(path, "/", "a template needs a \"root\" object");
        return;
    }
    auto info = std::make_shared<TemplateInfo>();
    info->path = path;
    info->asset = std::make_shared<ObjectTemplate>();
    info->asset->SetPath(path);
    // Cached before its objects are read, so a field of one of them may name this very template.
    cache_[path] = Entry{info->asset, info, false, nullptr};
    cacheLog_.push_back(path);
    // The stack of templates whose objects are being read, searched by PlaceTemplate for cycles.
    // The push must be matched by the pop below, so no return may come in between.
    placing_.push_back(path);
    ObjectTreeReader reader(*this, path, errors);
    JsonPath at = top.Key("root");
    reader.Fill(info->asset->Root(), *root, at);
    reader.Resolve(*root, at);
    placing_.pop_back();
    // The root is listed under an empty path, the other objects under the reader's path for them.
    for (const auto& m : reader.Objects())
        info->objects.emplace_back(m.object == &info->asset->Root() ? std::string() : m.path, m.object);
}

// Makes an empty asset, caches it and then fills it in place, through the kind's own reader or
// from its field list. As with templates, undoing a failed read is left to Load.
void ContentLibrary::ReadAsset(const std::string& path, const ContentDocument& doc, const AssetKind& kind,
                               ContentErrors& errors) {
    std::shared_ptr<Asset> asset = kind.create();
    asset->SetPath(path);
    cache_[path] = Entry{asset, nullptr, false, &kind};
    cacheLog_.push_back(path);
    ValueReader values(*this, path, errors, nullptr);
    JsonPath top;
    // A custom reader deals with unknown keys itself, so it returns before the check meant for
    // reflected kinds.
    if (kind.read) {
        kind.read(*asset, AssetReadContext{doc, top, values});
        return;
    }
    for (const auto& [key, v] : doc.items())
        if (key != "kind" && key != "fields")
            errors.Add(path, top.Key(key).ToString(),
                       "unknown entry \"" + key + "\" (expected kind, fields)");
    if (auto f = doc.find("fields"); f != doc.end())
        values.ReadFields(kind.fields->fields, kind.name, kind.fieldsOf(*asset), *f, top.Key("fields"));
}

// The template returned may still be half read, if a field names one further up the stack. That is
// enough for a field, which needs only the pointer.
std::shared_ptr<ObjectTemplate> ContentLibrary::LoadTemplate(std::string_view path, ContentErrors& errors,
                                                             const std::string& fromFile,
                                                             const JsonPath& at) {
    const Entry* e = Load(path, Want::Template, errors, fromFile, at);
    return e ? e->info->asset : nullptr;
}

std::shared_ptr<Asset> ContentLibrary::LoadAsset(std::string_view path, ContentErrors& errors,
                                                 const std::string& fromFile, const JsonPath& at) {
    const Entry* e = Load(path, Want::Asset, errors, fromFile, at);
    return e ? e->asset : nullptr;
}

// For putting a copy of a template into a tree, which needs its finished objects. Hence the two
// cycle checks that a mere reference in a field does not go through.
std::shared_ptr<const TemplateInfo> ContentLibrary::PlaceTemplate(std::string_view path,
                                                                  ContentErrors& errors,
                                                                  const std::string& fromFile,
                                                                  const JsonPath& at) {
    // With A and then B being read, placing A inside B reports "template cycle: A -> B -> A".
    if (auto it = std::find(placing_.begin(), placing_.end(), path); it != placing_.end()) {
        std::string chain;
        for (; it != placing_.end(); ++it) chain += *it + " -> ";
        errors.Add(fromFile, at.ToString(), "template cycle: " + chain + std::string(path));
        return nullptr;
    }
    const Entry* e = Load(path, Want::Template, errors, fromFile, at);
    if (!e) return nullptr;
    if (!e->complete) {
        // Cached but still being read higher up: only a field may name it, not a placement.
        errors.Add(fromFile, at.ToString(), "template cycle through \"" + std::string(path) + "\"");
        return nullptr;
    }
    return e->info;
}

// The path finds the entry and the address confirms it, so a different template that happens to
// have the same path gives nullptr.
std::shared_ptr<const TemplateInfo> ContentLibrary::InfoOf(const ObjectTemplate& t) const {
    auto it = cache_.find(t.Path());
    return it != cache_.end() && it->second.info && it->second.info->asset.get() == &t ? it->second.info
                                                                                       : nullptr;
}

// The first registered kind whose type test accepts the asset names it. Templates are not in the
// registry and are tested separately.
std::string ContentLibrary::KindOf(const Asset& asset) const {
    if (dynamic_cast<const ObjectTemplate*>(&asset)) return "template";
    for (const auto& name : kinds_.Names())
        if (const AssetKind* k = kinds_.Find(name); k->type->isInstance(&asset)) return name;
    return "asset of an unregistered kind";
}

// Reads a scene into roots obtained from makeRoot, so the same code serves a live scene and a
// trial one. Returns nullptr if it added any error; objects made by then stay with the owner of
// the roots.
std::unique_ptr<SceneRecord> ContentLibrary::ReadScene(
    std::string_view pathView, const std::function<SceneObject*(std::string)>& makeRoot,
    ContentErrors& errors) {
    std::string path(pathView);
    // Makes the scene the outermost load, so a file that several of its objects use and that fails
    // is read and reported once.
    DepthGuard depth(depth_, failedNow_);
    size_t before = errors.Size();
    Settings();
    auto doc = ReadDocument(path, errors, {}, {});
    if (!doc) return nullptr;
    JsonPath top;
    if ((*doc)["kind"] != "Scene") {
        errors.Add(path, "/kind", "expected \"Scene\", got " + (*doc)["kind"].dump());
        return nullptr;
    }
    auto record = std::make_unique<SceneRecord>();
    record->path = path;
    for (const auto& [key, v] : doc->items())
        if (key != "kind" && key != "settings" && key != "objects")
            errors.Add(path, top.Key(key).ToString(),
                       "unknown scene entry \"" + key + "\" (expected kind, settings, objects)");
    ValueReader values(*this, path, errors, nullptr);
    if (auto s = doc->find("settings"); s != doc->end())
        values.Read(*FieldTypeOf<SceneSettings>(), &record->settings, *s, top.Key("settings"));
    ObjectTreeReader reader(*this, path, errors);
    std::vector<SceneObject*> roots;
    auto makeAndKeep = [&](std::string name) {
        SceneObject* o = makeRoot(std::move(name));
        roots.push_back(o);
        return o;
    };
    if (auto objects = doc->find("objects"); objects != doc->end()) {
        JsonPath at = top.Key("objects");
        if (!objects->is_array()) {
            errors.Add(path, at.ToString(), "expected a list of objects, got " + DescribeJson(*objects));
        } else {
            for (size_t i = 0; i < objects->size(); ++i)
                reader.Create((*objects)[i], at.Index(i), makeAndKeep);
            // A second loop, so that an object late in the list already exists when an earlier one
            // is resolved.
            for (size_t i = 0; i < objects->size(); ++i) reader.Resolve((*objects)[i], at.Index(i));
        }
    }
    // Rules judge the finished tree, so they run only if reading it added no errors. They may add
    // some themselves, hence the second comparison.
    if (errors.Size() == before) CheckSceneRules(path, roots, reader, errors);
    if (errors.Size() != before) return nullptr;
    record->objects.reserve(reader.Objects().size());
    for (const auto& m : reader.Objects())
        record->objects[SceneRecord::Key(m.object->Id())] = {m.path, m.placement, m.insideCopy};
    return record;
}

// Runs the rules attached to behaviour types over the whole scene and turns each fault into an
// error placed at the behaviour's object.
void ContentLibrary::CheckSceneRules(const std::string& path, const std::vector<SceneObject*>& roots,
                                     const ObjectTreeReader& reader, ContentErrors& errors) {
    std::vector<SceneObject*> all;
    for (SceneObject* root : roots) {
        // Depth first without recursion: content nesting is capped, but a walk need not rely on it.
        std::vector<SceneObject*> stack{root};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            all.push_back(o);
            // Pushed last to first so that the first child is popped next: a root with children A
            // and B is listed as root, A, B.
            for (size_t i = o->ChildCount(); i-- > 0;) stack.push_back(o->Child(i));
        }
    }
    // Filled at the first rule met and then reused, so a scene without rules never reads the build
    // list here.
    std::optional<size_t> buildScenes;
    std::vector<std::string> faults;
    for (SceneObject* o : all) {
        for (size_t b = 0; b < o->BehaviourCount(); ++b) {
            const Behaviour& behaviour = *o->BehaviourAt(b);
            // Climbing the base types makes a rule set on a base hold for the types derived from
            // it.
            for (const TypeInfo* t = &behaviour.Type(); t; t = t->base) {
                if (!t->sceneRule) continue;
                if (!buildScenes) {
                    ContentErrors ignored;  // the build list's own errors are reported where it is checked
                    buildScenes = ReadBuildList(ignored).size();
                }
                // The vector is shared by the rules, so faults left from the last one would be
                // reported again.
                faults.clear();
                t->sceneRule(behaviour, SceneRuleContext{all, *buildScenes}, faults);
                if (faults.empty()) continue;
                // Remains the place if the reader has no entry for the object.
                std::string where = "/objects";
                for (const auto& m : reader.Objects())
                    if (m.object == o) where = m.pointer;
                for (std::string& f : faults)
                    errors.Add(path, where, behaviour.Type().name + ": " + std::move(f));
            }
        }
    }
}

// Fills a live scene from its file, or throws with the errors found. Broken project settings fail
// it too, even if the scene itself is sound.
void ContentLibrary::BuildScene(std::string_view path, Scene& scene) {
    // A copy to add to. ReadScene counts only errors added after it starts, so settings errors do
    // not stop the scene from being read and its own faults join the list.
    ContentErrors errors = SettingsErrors();
    auto record = ReadScene(
        path, [&scene](std::string name) { return scene.CreateRoot(std::move(name)); }, errors);
    if (!record || !errors.Empty()) throw ContentException(std::move(errors));
    // An id can be looked up after the scene is gone, which the cleanup below depends on.
    record->scene = scene.Id();
    // Records of scenes that are gone are dropped here rather than tracked.
    std::erase_if(scenes_, [](const auto& r) { return ObjectRegistry::Resolve(r->scene) == nullptr; });
    scenes_.push_back(std::move(record));
}

void ContentLibrary::CheckScene(std::string_view path, ContentErrors& errors) {
    // The objects are built under a local template and go away with it, so no live scene is
    // touched and no record is kept. Templates and assets loaded on the way remain cached.
    ObjectTemplate sandbox("check");
    ReadScene(
        path, [&sandbox](std::string name) { return sandbox.Root().CreateChild(std::move(name)); }, errors);
}

// Gives nullptr for a scene that this library did not build.
const SceneRecord* ContentLibrary::RecordOf(const Scene& scene) const {
    for (const auto& r : scenes_)
        if (r->scene == scene.Id()) return r.get();
    return nullptr;
}

// The result points into the record, so it must not be kept beyond the scene's life: a later
// BuildScene drops the record.
const SceneSettings* ContentLibrary::SettingsOf(const Scene& scene) const {
    const SceneRecord* r = RecordOf(scene);
    return r ? &r->settings : nullptr;
}

}  // namespace engine
