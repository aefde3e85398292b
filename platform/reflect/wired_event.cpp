/*
 * Gives reflection code one stateless descriptor that copies, compares and remaps a WiredEvent
 * through untyped pointers, which must really point at one.
 */
#include "platform/reflect/wired_event.hpp"

namespace engine {

namespace {

class WiredEventType final : public FieldType {
public:
    FieldKind Kind() const override { return FieldKind::WiredEvent; }
    std::string Name() const override { return "wired event"; }
    void Copy(void* d, const void* s) const override {
        *static_cast<WiredEvent*>(d) = *static_cast<const WiredEvent*>(s);
    }
    bool Equals(const void* a, const void* b) const override {
        return *static_cast<const WiredEvent*>(a) == *static_cast<const WiredEvent*>(b);
    }
    void Remap(void* v, const RemapTable& map) const override {
        // Rewrites each target id in place through the table; operation names and arguments stay
        // untouched.
        for (WiredCall& c : static_cast<WiredEvent*>(v)->calls) c.target.SetId(map.Map(c.target.Id()));
    }
};

}  // namespace

const FieldType* WiredEventFieldType() {
    // Every caller gets this same static object and must not delete it.
    static const WiredEventType type;
    return &type;
}

}  // namespace engine
