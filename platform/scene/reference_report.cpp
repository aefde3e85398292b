#include "platform/scene/reference_report.hpp"

#include "platform/scene/behaviour.hpp"

namespace engine {

std::string DescribeMissingReference(const Behaviour& owner, const MissingReference& error) {
    // Only on the error path, so a walk over the fields costs nothing in a good frame.
    const TypeInfo& type = owner.Type();
    for (const FieldInfo& f : type.fields)
        if (f.Address(static_cast<const void*>(&owner)) == error.Where())
            return "Missing reference: " + type.name + "." + f.name + " (a Ref to " + error.TypeName() +
                   ") has no target";
    return error.what();
}

}  // namespace engine
