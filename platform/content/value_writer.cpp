/*
 * Turns reflected C++ values into JSON for a content file. Write switches on the field's kind and
 * calls itself for list elements and record fields, extending the JSON path as it goes down so
 * that a reported problem can be located. References are written as names or paths instead of
 * nested content: objects and behaviours go through the namer, assets through their own path. A
 * reference or enum value that cannot be expressed is added to the error list and written as null,
 * and writing then goes on, so one pass can gather several errors.
 */
#include "platform/content/detail/value_writer.hpp"

#include <charconv>
#include <cmath>

#include "platform/content/project_settings.hpp"
#include "platform/reflect/wired_event.hpp"
#include "platform/scene/object_template.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

using ojson = nlohmann::ordered_json;

ValueWriter::ValueWriter(const ProjectSettings& settings, ObjectNamer namer, ContentErrors& errors,
                         std::string file)
    : settings_(settings), namer_(std::move(namer)), errors_(errors), file_(std::move(file)) {}

void ValueWriter::Error(const JsonPath& at, std::string message) {
    errors_.Add(file_, at.ToString(), std::move(message));
}

ojson ValueWriter::WriteFloat(float f) const {
    if (!std::isfinite(f)) return ojson(0.0);  // JSON has no infinities; authored values never need them
    // The shortest decimal that reads back to this float, so files stay readable ("0.1", not 0.1000000015).
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0.0;
    // Parsing the text as a double, instead of casting the float, drops the float's binary error:
    // 0.1f prints as "0.1" and comes back as the double nearest to 0.1.
    std::from_chars(buf, r.ptr, d);
    if (d == 0.0) d = 0.0;  // no "-0"
    // Whole numbers are stored as integers, so 3.0f is written as 3 and not 3.0. The 1e15 limit
    // keeps the cast well inside int64_t; a larger value such as 1e20 stays a double.
    if (d == std::floor(d) && std::fabs(d) < 1e15) return ojson(static_cast<int64_t>(d));
    return ojson(d);
}

ojson ValueWriter::WriteVec3(Vec3 v) const {
    return ojson::array({WriteFloat(v.x), WriteFloat(v.y), WriteFloat(v.z)});
}

ojson ValueWriter::WriteEuler(Quat q) const {
    Vec3 e = q.EulerAngles();
    // Rounds to four decimals in double precision. That can lift an angle just under a full turn
    // to 360, so 359.99997 becomes 360.0 and is then folded to 0.
    auto round = [](float a) {
        double r = std::round(double(a) * 1e4) / 1e4;
        if (r >= 360.0) r -= 360.0;
        return static_cast<float>(r);
    };
    return WriteVec3({round(e.x), round(e.y), round(e.z)});
}

ojson ValueWriter::WriteLayer(int layer, const JsonPath& at) {
    const std::string& name = settings_.LayerName(layer);
    // An unnamed layer is reported but does not stop the write: the empty name is still returned.
    if (name.empty()) Error(at, "layer " + std::to_string(layer) + " has no name in settings.json");
    return name;
}

ojson ValueWriter::WriteBehaviourRef(const Behaviour& b, const JsonPath& at) {
    // The namer answers null for an object that has no name in this file, so the result must be
    // tested before it is dereferenced below.
    const std::string* path = namer_(b.Obj());
    if (!path) {
        Error(at, "refers to a " + b.Type().name + " on '" + b.Obj().Name() + "', which is not in this file");
        return nullptr;
    }
    // The index tells apart behaviours on one object that match the same type. It counts the
    // matches before b, subtypes included through IsA: with behaviours A, B, A the last A gets
    // index 1. The first match has index 0, and the key is then left out.
    size_t index = 0;
    for (size_t i = 0; i < b.Obj().BehaviourCount() && b.Obj().BehaviourAt(i) != &b; ++i)
        if (b.Obj().BehaviourAt(i)->Type().IsA(b.Type())) ++index;
    ojson j = {{"object", *path}, {"type", b.Type().name}};
    if (index > 0) j["index"] = index;
    return j;
}

ojson ValueWriter::Write(const FieldType& type, const void* v, const JsonPath& at) {
    switch (type.Kind()) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(v);
        case FieldKind::Int32:
            return *static_cast<const int32_t*>(v);
        case FieldKind::Int64:
            return *static_cast<const int64_t*>(v);
        case FieldKind::Float:
            return WriteFloat(*static_cast<const float*>(v));
        case FieldKind::Double: {
            double d = *static_cast<const double*>(v);
            // Doubles skip WriteFloat, so 3.0 stays a floating-point JSON number here; only
            // infinities and NaN are replaced.
            return std::isfinite(d) ? ojson(d) : ojson(0.0);
        }
        case FieldKind::String:
            return *static_cast<const std::string*>(v);
        case FieldKind::Enum: {
            int64_t x = type.GetEnum(v);
            // The first entry with the value wins, so when two names share one value the earlier
            // name is written.
            for (const EnumEntry& e : type.EnumEntries())
                if (e.value == x) return std::string(e.name);
            Error(at, "enum value " + std::to_string(x) + " has no name");
            return nullptr;
        }
        case FieldKind::Vec2: {
            auto p = *static_cast<const Vec2*>(v);
            return ojson::array({WriteFloat(p.x), WriteFloat(p.y)});
        }
        case FieldKind::Vec3:
            return WriteVec3(*static_cast<const Vec3*>(v));
        case FieldKind::Quat:
            return WriteEuler(*static_cast<const Quat*>(v));
        case FieldKind::Color: {
            auto c = *static_cast<const Color*>(v);
            return ojson::array({WriteFloat(c.r), WriteFloat(c.g), WriteFloat(c.b), WriteFloat(c.a)});
        }
        case FieldKind::Bounds: {
            auto b = *static_cast<const Bounds*>(v);
            return {{"center", WriteVec3(b.center)}, {"size", WriteVec3(b.Size())}};
        }
        case FieldKind::LayerMask: {
            uint32_t mask = static_cast<const LayerMask*>(v)->value;
            ojson list = ojson::array();
            // A full mask gets one word instead of a list of layers. Any other mask is spelled out
            // bit by bit: 0b101 lists layers 0 and 2, and an empty mask gives an empty array.
            if (mask == 0xFFFFFFFFu) return ojson::array({"Everything"});
            for (int i = 0; i < ProjectSettings::kLayerCount; ++i) {
                if (!((mask >> i) & 1u)) continue;
                const std::string& name = settings_.LayerName(i);
                // Unlike WriteLayer, an unnamed layer is no error here: its number is written, so
                // the bit is not lost.
                list.push_back(name.empty() ? ojson(i) : ojson(name));
            }
            return list;
        }
        case FieldKind::Curve: {
            ojson keys = ojson::array();
            for (const CurveKey& k : static_cast<const AnimationCurve*>(v)->keys)
                keys.push_back({{"time", WriteFloat(k.time)},
                                {"value", WriteFloat(k.value)},
                                {"in", WriteFloat(k.inTangent)},
                                {"out", WriteFloat(k.outTangent)}});
            return keys;
        }
        case FieldKind::ObjectRef: {
            auto* o = static_cast<SceneObject*>(static_cast<const RefBase*>(v)->GetObject());
            if (!o) return nullptr;  // never set, or its target is gone
            const std::string* path = namer_(*o);
            if (!path) {
                Error(at, "refers to object '" + o->Name() + "', which is not in this file");
                return nullptr;
            }
            return *path;
        }
        case FieldKind::BehaviourRef: {
            auto* b = dynamic_cast<Behaviour*>(static_cast<const RefBase*>(v)->GetObject());
            // A null result from the cast is written as null without an error, as for an unset
            // object reference.
            return b ? WriteBehaviourRef(*b, at) : ojson(nullptr);
        }
        case FieldKind::TemplateRef:
        case FieldKind::AssetRef: {
            // Both kinds are brought to the same Asset pointer, so the null and empty-path checks
            // below serve templates and assets alike.
            std::shared_ptr<Asset> a = type.Kind() == FieldKind::TemplateRef
                                           ? std::static_pointer_cast<Asset>(type.GetTemplate(v))
                                           : type.GetAsset(v);
            if (!a) return nullptr;
            if (a->Path().empty()) {
                Error(at, "refers to a template or asset made in code, which has no file");
                return nullptr;
            }
            return a->Path();
        }
        case FieldKind::List: {
            ojson list = ojson::array();
            // Each element is written with its own indexed path, so an error inside the list
            // points at the element and not at the list as a whole.
            for (size_t i = 0; i < type.Size(v); ++i)
                list.push_back(Write(*type.Element(), type.At(v, i), at.Index(i)));
            return list;
        }
        case FieldKind::Record: {
            ojson fields = ojson::object();
            // ordered_json keeps insertion order, so the fields appear in the file in the order
            // the record declares them.
            for (const FieldInfo& f : type.Record()->fields)
                fields[f.name] = Write(*f.type, f.Address(v), at.Key(f.name));
            return fields;
        }
        case FieldKind::WiredEvent: {
            ojson calls = ojson::array();
            const auto& event = *static_cast<const WiredEvent*>(v);
            for (size_t i = 0; i < event.calls.size(); ++i) {
                const WiredCall& c = event.calls[i];
                Behaviour* target = c.target.Get();
                if (!target) continue;  // its target is gone: the call would be skipped anyway
                ojson call = {{"target", WriteBehaviourRef(*target, at.Index(i).Key("target"))},
                              {"operation", c.operation}};
                // The argument is a variant. A float goes through WriteFloat to get the same short
                // form as other floats, and monostate, meaning no argument, adds no "argument" key
                // at all.
                std::visit(
                    [&](const auto& a) {
                        using A = std::decay_t<decltype(a)>;
                        if constexpr (std::is_same_v<A, float>)
                            call["argument"] = WriteFloat(a);
                        else if constexpr (!std::is_same_v<A, std::monostate>)
                            call["argument"] = a;
                    },
                    c.argument);
                calls.push_back(std::move(call));
            }
            return calls;
        }
    }
    // Each case above returns, so this is reached only by a kind that has no case.
    return nullptr;
}

}  // namespace engine
