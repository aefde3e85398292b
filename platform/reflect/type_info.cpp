/*
 * Resolves names to fields, operations and types. The two finders scan a type's own vectors in
 * order and return the first match, while the registry's calls share one map.
 */
#include "platform/reflect/type_info.hpp"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

namespace {
// Built on first use, so registration cannot run before the map exists.
std::map<std::string, const TypeInfo*, std::less<>>& Names() {
    static std::map<std::string, const TypeInfo*, std::less<>> names;
    return names;
}
}  // namespace

void TypeRegistry::Add(const TypeInfo& info) {
    // Keeps only the address, so info must stay alive; a repeated name replaces the earlier entry.
    Names()[info.name] = &info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Names().find(name);
    return it == Names().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, info] : Names()) all.push_back(info);
    return all;
}

}  // namespace engine
