/*
 * Poses a character from formulas instead of stored keys: SampleMotion turns a motion and a phase
 * into one offset per bone, and HumanBoneName gives the object name for a bone. Both index by the
 * HumanBone value, so the enum's order ties the name table and the offsets array together.
 */
#include "platform/animation/human_bones.hpp"

#include <cmath>

#include "platform/math/scalar.hpp"

namespace engine {

const char* HumanBoneName(HumanBone bone) {
    // Entries follow the enum's order, so a bone added or moved there needs the same change here.
    // Count has no entry and must not be passed.
    static const char* const names[] = {"Hips",         "Spine",        "Head",          "LeftUpperArm",
                                        "LeftLowerArm", "LeftHand",     "RightUpperArm", "RightLowerArm",
                                        "RightHand",    "LeftUpperLeg", "LeftLowerLeg",  "RightUpperLeg",
                                        "RightLowerLeg"};
    return names[static_cast<size_t>(bone)];
}

void SampleMotion(ProceduralMotion motion, float phase, BoneOffsets& out) {
    // Each motion below writes just the bones it moves; clearing first leaves the rest at their
    // rest rotation and makes None the rest pose.
    out.fill(Vec3{});
    auto at = [&](HumanBone b) -> Vec3& { return out[static_cast<size_t>(b)]; };
    // Keeps the fraction, so a growing phase loops: 2.25 gives cycle 0.25, s = 1 and c = 0.
    const float cycle = phase - std::floor(phase);
    const float s = std::sin(2.0f * kPi * cycle);
    const float c = std::cos(2.0f * kPi * cycle);
    switch (motion) {
        case ProceduralMotion::None:
            return;
        case ProceduralMotion::Idle:
            at(HumanBone::Spine).x = 2.0f * s;  // breathing
            at(HumanBone::Head).x = -1.5f * s;
            at(HumanBone::LeftUpperArm).z = 4.0f + 2.0f * s;
            at(HumanBone::RightUpperArm).z = -4.0f - 2.0f * s;
            return;
        case ProceduralMotion::Walk:
            // Legs swing in opposite phase; knees bend on the way forward; arms counter-swing.
            at(HumanBone::LeftUpperLeg).x = 30.0f * s;
            at(HumanBone::RightUpperLeg).x = -30.0f * s;
            // The cosine leads the thigh's sine by a quarter cycle: at cycle 0 the left thigh
            // passes 0 with its knee at 25, and at 0.25 the thigh reaches 30 with the knee
            // straight.
            at(HumanBone::LeftLowerLeg).x = 25.0f * std::fmax(0.0f, c);
            at(HumanBone::RightLowerLeg).x = 25.0f * std::fmax(0.0f, -c);
            at(HumanBone::LeftUpperArm).x = -20.0f * s;
            at(HumanBone::RightUpperArm).x = 20.0f * s;
            at(HumanBone::Hips).y = 6.0f * s;
            at(HumanBone::Spine).x = 5.0f;  // leaning into the walk
            return;
        case ProceduralMotion::Dance:
            // The sway has the same sign on both arms, so they lean together (165 and -135 at s =
            // 1), where Idle mirrors them.
            at(HumanBone::LeftUpperArm).z = 150.0f + 15.0f * s;
            at(HumanBone::RightUpperArm).z = -150.0f + 15.0f * s;
            at(HumanBone::LeftLowerArm).z = 20.0f * c;
            at(HumanBone::RightLowerArm).z = 20.0f * c;
            at(HumanBone::Hips).y = 20.0f * s;
            at(HumanBone::Spine).z = 10.0f * c;
            at(HumanBone::Head).z = -8.0f * c;
            at(HumanBone::LeftUpperLeg).x = 15.0f * std::fmax(0.0f, s);
            at(HumanBone::RightUpperLeg).x = 15.0f * std::fmax(0.0f, -s);
            return;
        case ProceduralMotion::Hit: {
            // Uses the raw phase, not the cycle, so the recoil plays once: the spine is at -20 at
            // phase 0, -10 at 0.5 and 0 from 1 on.
            const float settle = 1.0f - Clamp01(phase);
            at(HumanBone::Spine).x = -20.0f * settle;
            at(HumanBone::Head).x = -15.0f * settle;
            at(HumanBone::LeftUpperArm).z = 25.0f * settle;
            at(HumanBone::RightUpperArm).z = -25.0f * settle;
            return;
        }
    }
}

}  // namespace engine
