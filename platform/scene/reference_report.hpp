#pragma once
// Words for a MissingReference caught in a behaviour's hook or routine: names the authored field the
// absent Ref sits in when it is one of the behaviour's reflected fields.
#include <string>

#include "platform/core/missing_reference.hpp"

namespace engine {

class Behaviour;

// "Missing reference: Bot.target (a Ref to Player) has no target", or without the field when the Ref was
// not one of the owner's reflected fields (a local, a list element, another object's field).
std::string DescribeMissingReference(const Behaviour& owner, const MissingReference& error);

}  // namespace engine
