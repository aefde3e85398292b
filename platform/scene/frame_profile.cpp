/*
 * Sums frame time in one fixed slot per phase and one list entry per behaviour type, which is
 * added when that type first reports. Readers query the sums until Reset starts a new measurement.
 */
#include "platform/scene/frame_profile.hpp"

#include "platform/reflect/type_info.hpp"

namespace engine {

std::string_view FrameProfile::Name(FramePhase phase) {
    // Must follow the order of FramePhase, which indexes it; a name left out would still compile
    // and leave an empty one at the end.
    static constexpr std::array<std::string_view, kPhases> kNames{
        "scenes",       "input",         "interface_events", "first_frames",
        "physics_sync", "physics_steps", "physics",          "frame",
        "trees",        "navigation",    "routines",         "tweens",
        "animation",    "after_frame",   "render",           "immediate_ui",
        "frame_end",    "destroy"};
    const int i = static_cast<int>(phase);
    return i >= 0 && i < kPhases ? kNames[static_cast<size_t>(i)] : std::string_view("?");
}

std::uint64_t FrameProfile::Total() const {
    std::uint64_t sum = 0;
    for (std::uint64_t ns : phases_) sum += ns;
    return sum;
}

std::uint64_t FrameProfile::NanosecondsOf(std::string_view typeName) const {
    for (const TypeTime& t : byType_)
        if (t.type->name == typeName) return t.nanoseconds;
    return 0;
}

void FrameProfile::Reset() {
    phases_.fill(0);
    byType_.clear();
    frames_ = 0;
}

void FrameProfile::AddType(const TypeInfo& type, Clock::duration d) {
    // Matches by address, while NanosecondsOf matches by name and returns the first hit.
    for (TypeTime& t : byType_)
        if (t.type == &type) {
            t.nanoseconds += static_cast<std::uint64_t>(d.count());
            ++t.calls;
            return;
        }
    byType_.push_back({&type, static_cast<std::uint64_t>(d.count()), 1});
}

}  // namespace engine
