#pragma once
// The bones of Arena's primitive-built characters, found by name under the animator's object, and the
// procedural motions that pose them: Euler offsets (degrees) from each bone's rest rotation.
#include <array>
#include <cstdint>

#include "platform/animation/animator_controller.hpp"
#include "platform/math/vec3.hpp"

namespace engine {

enum class HumanBone : uint8_t {
    Hips,
    Spine,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    RightUpperLeg,
    RightLowerLeg,
    Count,
};
inline constexpr size_t kHumanBoneCount = static_cast<size_t>(HumanBone::Count);

// The object names the animator looks for: "Hips", "Spine", "Head", "LeftUpperArm", ...
const char* HumanBoneName(HumanBone bone);

using BoneOffsets = std::array<Vec3, kHumanBoneCount>;

// The pose of `motion` at `phase` (the state's normalised time): a walk cycle, a breathing idle, a dance
// with raised arms, a hit recoil that settles.
void SampleMotion(ProceduralMotion motion, float phase, BoneOffsets& out);

}  // namespace engine
