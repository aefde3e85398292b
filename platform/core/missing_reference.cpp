#include "platform/core/missing_reference.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/object.hpp"

namespace engine {

MissingReference::MissingReference(const void* ref, std::string typeName)
    : std::runtime_error("Missing reference: a Ref to " + typeName + " has no target"),
      ref_(ref),
      typeName_(std::move(typeName)) {}

namespace {

// "engine::Behaviour" or "game::Player" read as "Behaviour" and "Player": content and logs use the
// class's own name.
std::string PlainTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Namespaces are cut up to any template arguments, which stay as they are.
    if (auto colon = name.rfind("::", name.find('<')); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace

void ThrowMissingReference(const void* ref, const std::type_info& type) {
    throw MissingReference(ref, PlainTypeName(type));
}

}  // namespace engine
