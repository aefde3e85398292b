#include "platform/animation/two_bone_ik.hpp"

#include <cmath>

#include "platform/scene/scene_object.hpp"

namespace engine {
namespace {

float AngleBetween(Vec3 a, Vec3 b) {  // radians, of two non-zero directions
    return std::acos(Clamp(Vec3::Dot(a.Normalized(), b.Normalized()), -1.0f, 1.0f));
}

}  // namespace

void SolveTwoBone(SceneObject& upper, SceneObject& lower, const SceneObject& end, Vec3 target, Vec3 hint) {
    const Vec3 a = upper.Position(), b = lower.Position(), c = end.Position();
    const float lab = Vec3::Distance(a, b), lcb = Vec3::Distance(b, c);
    if (lab < kEpsilon || lcb < kEpsilon) return;
    const float eps = 1e-4f;
    const float lat = Clamp(Vec3::Distance(a, target), eps, lab + lcb - eps);

    // Current and wanted inner angles at the shoulder and the elbow (law of cosines).
    const float shoulder0 = AngleBetween(c - a, b - a);
    const float elbow0 = AngleBetween(a - b, c - b);
    const float shoulder1 =
        std::acos(Clamp((lcb * lcb - lab * lab - lat * lat) / (-2.0f * lab * lat), -1.0f, 1.0f));
    const float elbow1 =
        std::acos(Clamp((lat * lat - lab * lab - lcb * lcb) / (-2.0f * lab * lcb), -1.0f, 1.0f));

    Vec3 bend = Vec3::Cross(c - a, b - a);
    if (bend.SqrLength() < 1e-10f) bend = Vec3::Cross(c - a, hint);
    if (bend.SqrLength() < 1e-10f) bend = Vec3::Cross(c - a, Vec3::Up());
    bend = bend.Normalized();
    Vec3 swing = Vec3::Cross(c - a, target - a);
    const float toTarget = swing.SqrLength() < 1e-10f ? 0.0f : AngleBetween(c - a, target - a);
    swing = swing.SqrLength() < 1e-10f ? bend : swing.Normalized();

    // Rotations are applied about world axes: R * bone's world rotation.
    const Quat upperWorld = upper.Rotation();
    const Quat lowerWorld = lower.Rotation();
    const Quat openShoulder = Quat::AngleAxis((shoulder1 - shoulder0) * kRad2Deg, bend);
    const Quat openElbow = Quat::AngleAxis((elbow1 - elbow0) * kRad2Deg, bend);
    const Quat aim = Quat::AngleAxis(toTarget * kRad2Deg, swing);
    upper.SetRotation((aim * openShoulder * upperWorld).Normalized());
    // The elbow's new world rotation: its opening, carried along by the shoulder's turn.
    lower.SetRotation((aim * openShoulder * openElbow * lowerWorld).Normalized());
}

}  // namespace engine
