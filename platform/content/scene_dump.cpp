/*
 * Prints a scene as indented text, walking its objects depth first from each root. SceneIds is
 * built first, because it supplies both the path printed for an object and the paths ValueWriter
 * prints for references. The record kept by the library adds what the scene itself does not tell:
 * the template an object came from and the scene's settings.
 */
#include "platform/content/scene_dump.hpp"

#include "platform/content/content_library.hpp"
#include "platform/content/detail/value_writer.hpp"
#include "platform/content/scene_ids.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

namespace {

void DumpObject(const SceneObject& o, int depth, const SceneIds& ids, ValueWriter& values, std::string& out) {
    // Leaves out the whole subtree, since the children are visited only at the end of this
    // function.
    if (o.HasFlag(kObjectHideInDump)) return;
    std::string indent(static_cast<size_t>(depth) * 2, ' ');
    JsonPath at;
    const SceneRecord::Entry* entry = ids.EntryOf(o);
    // PathOf has an answer for each object here, because SceneIds walked the same scene when it
    // was built.
    out += indent + "- " + *ids.PathOf(o) + " \"" + o.Name() + "\"";
    if (entry && entry->placement) out += " [template " + entry->placement->path + "]";
    out += o.ActiveFlag() ? " active" : " inactive";
    out += " tag=" + o.Tag() + " layer=" + std::to_string(o.Layer());
    if (o.HasFlag(kObjectNavigationStatic)) out += " navigationStatic";
    out += " position=" + values.WriteVec3(o.LocalPosition()).dump();
    out += " rotation=" + values.WriteEuler(o.LocalRotation()).dump();
    out += " scale=" + values.WriteVec3(o.LocalScale()).dump() + "\n";
    for (size_t i = 0; i < o.BehaviourCount(); ++i) {
        const Behaviour& b = *o.BehaviourAt(i);
        out += indent + "    " + b.Type().name + (b.Enabled() ? "" : " (disabled)") + "\n";
        for (const FieldInfo& f : b.Type().fields) {
            if (f.flags & kFieldHidden) continue;
            out +=
                indent + "      " + f.name + " = " + values.Write(*f.type, f.Address(&b), at).dump() + "\n";
        }
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) DumpObject(*o.Child(i), depth + 1, ids, values, out);
}

}  // namespace

std::string DumpScene(const Scene& scene, ContentLibrary& library) {
    const SceneRecord* record = library.RecordOf(scene);
    SceneIds ids(scene, record);
    ContentErrors ignored;  // the dump prints what it can; unnamed targets print as null
    // The lambda holds `ids` by reference, so `ids` has to outlive `values`.
    ValueWriter values(
        library.Settings(), [&ids](const SceneObject& o) { return ids.PathOf(o); }, ignored, scene.Path());
    // Printed when the library has no record of the scene.
    SceneSettings defaults;
    std::string out = "Scene " + scene.Path() + " (build index " + std::to_string(scene.BuildIndex()) + ")\n";
    out += "settings " +
           values.Write(*FieldTypeOf<SceneSettings>(), record ? &record->settings : &defaults, {}).dump() +
           "\n";
    for (size_t i = 0; i < scene.RootCount(); ++i) DumpObject(*scene.Root(i), 0, ids, values, out);
    return out;
}

}  // namespace engine
