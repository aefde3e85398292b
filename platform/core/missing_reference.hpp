#pragma once
// The error a Ref raises when it is followed to a target that is absent (never set in content, or
// destroyed since). It remembers which Ref was followed, by address, so whoever catches it (the
// engine's hook isolation) can find the owning behaviour's field and name it in the log.
#include <stdexcept>
#include <string>

namespace engine {

class MissingReference : public std::runtime_error {
public:
    MissingReference(const void* ref, std::string typeName);

    // The address of the Ref that was followed: compare with a field's address to name it.
    const void* Where() const { return ref_; }
    // The referenced type, as its class is named in code ("Player", "SceneObject").
    const std::string& TypeName() const { return typeName_; }

private:
    const void* ref_;
    std::string typeName_;
};

}  // namespace engine
