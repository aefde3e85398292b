/*
 * Copying takes two passes over the tree. The first walks the source depth first, creating
 * behaviours and children and recording which copy stands for which source id; the second remaps
 * the copied fields, since a field may refer to an object or behaviour that the walk had not yet
 * reached when the field was copied.
 */
#include "platform/content/object_copy.hpp"

#include <vector>

#include "platform/scene/scene_object.hpp"

namespace engine {

namespace {

void CopyInto(const SceneObject& src, SceneObject& dst, RemapTable& map, std::vector<Behaviour*>& made) {
    map.Add(src.Id(), dst.Id());
    dst.SetName(src.Name());
    dst.SetTag(src.Tag());
    dst.SetLayer(src.Layer());
    dst.SetFlags(src.Flags());
    dst.SetLocalPositionAndRotation(src.LocalPosition(), src.LocalRotation());
    dst.SetLocalScale(src.LocalScale());
    for (size_t i = 0; i < src.BehaviourCount(); ++i) {
        const Behaviour* b = src.BehaviourAt(i);
        const TypeInfo& type = b->Type();
        Behaviour* nb = dst.AddBehaviour(type);
        // A behaviour that could not be added is skipped and gets no entry in the map.
        if (!nb) continue;
        nb->SetEnabled(b->Enabled());
        for (const FieldInfo& f : type.fields) f.type->Copy(f.Address(nb), f.Address(b));
        map.Add(b->Id(), nb->Id());
        made.push_back(nb);
    }
    for (size_t i = 0; i < src.ChildCount(); ++i) {
        const SceneObject& child = *src.Child(i);
        CopyInto(child, *dst.CreateChild(child.Name()), map, made);
    }
    // After the children exist, so the whole subtree's active state is settled once.
    dst.SetActive(src.ActiveFlag());
}

}  // namespace

RemapTable CopyObjectTree(const SceneObject& source, SceneObject& target) {
    RemapTable map;
    std::vector<Behaviour*> made;
    CopyInto(source, target, map, made);
    map.Seal();
    // Remapping changes only the copies' fields; the source is const throughout.
    for (Behaviour* b : made)
        for (const FieldInfo& f : b->Type().fields) f.type->Remap(f.Address(b), map);
    return map;
}

}  // namespace engine
