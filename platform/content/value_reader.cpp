/*
 * Turns parsed JSON into values of reflected fields and adds an error with its JSON path for what
 * does not fit. ReadFields matches an object's entries to fields by name and hands each to Read,
 * which switches on the field's kind, calls itself for list elements and returns to ReadFields for
 * records. Masks, curves, references and wired events have their own helpers; asset and template
 * paths go to the content library. The objects and behaviours that references name must exist
 * before reading starts, because they are looked up on the spot. Errors gather in one shared list,
 * so a single pass can report several.
 */
#include "platform/content/detail/value_reader.hpp"

#include <cmath>
#include <limits>

#include "platform/content/content_library.hpp"
#include "platform/content/detail/json_file.hpp"
#include "platform/content/renamed_words.hpp"
#include "platform/math/vec2.hpp"
#include "platform/math/vec3.hpp"
#include "platform/reflect/wired_event.hpp"
#include "platform/scene/object_template.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

using nlohmann::json;

// `ids` is null when the values belong to something outside a scene, such as an asset; a non-null
// reference to a scene object is then an error.
ValueReader::ValueReader(ContentLibrary& library, const std::string& file, ContentErrors& errors,
                         const IdScope* ids)
    : library_(library), file_(file), errors_(errors), ids_(ids) {}

void ValueReader::Error(const JsonPath& at, std::string message) {
    errors_.Add(file_, at.ToString(), std::move(message));
}

// Gives the value as a double but accepts only what a float can hold, so callers can narrow the
// result without a further test. Whole numbers pass as well.
bool ValueReader::Number(const json& v, const JsonPath& at, double& out) {
    if (!v.is_number()) {
        Error(at, "expected a number, got " + DescribeJson(v));
        return false;
    }
    out = v.get<double>();
    if (!std::isfinite(out) || std::fabs(out) > std::numeric_limits<float>::max()) {
        // Every number we read ends up in a float; one beyond its range would turn infinite there.
        Error(at, "expected a number within the range of a float, got " + DescribeJson(v));
        return false;
    }
    return true;
}

// Reads exactly `n` numbers into consecutive floats starting at `out`. Callers pass the address of
// a first component such as x, so the components must lie next to each other in memory. `n` may be
// at most 4, the size of `tmp`.
bool ValueReader::Floats(const json& v, const JsonPath& at, float* out, size_t n, const char* what) {
    if (!v.is_array() || v.size() != n) {
        Error(at, std::string("expected ") + what + ", got " + DescribeJson(v) +
                      (v.is_array() ? " of " + std::to_string(v.size()) : ""));
        return false;
    }
    // Filled first and copied at the end, so a bad third number does not leave the target with two
    // new components and one old.
    float tmp[4];
    for (size_t i = 0; i < n; ++i) {
        double d;
        if (!Number(v[i], at.Index(i), d)) return false;
        tmp[i] = static_cast<float>(d);
    }
    std::copy(tmp, tmp + n, out);
    return true;
}

// Builds the mask from names, numbers or both. Each bad entry gets its own error, and `out`
// changes only when the whole list is good.
bool ValueReader::ReadLayerMask(const json& v, const JsonPath& at, uint32_t& out) {
    if (!v.is_array()) {
        Error(at, "expected a list of layer names, got " + DescribeJson(v));
        return false;
    }
    uint32_t mask = 0;
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) {
        const json& e = v[i];
        if (e.is_string() && e.get_ref<const std::string&>() == "Everything") {
            // Sets all 32 bits; entries after it are still checked but cannot clear any.
            mask = 0xFFFFFFFFu;
        } else if (e.is_string()) {
            int layer = library_.Settings().LayerIndex(e.get_ref<const std::string&>());
            if (layer < 0) {
                Error(at.Index(i),
                      "expected a layer named in settings.json, got " + e.dump() + RenamedHint(e));
                ok = false;
            } else {
                // Bit n stands for layer n: a list naming layers 0 and 2 gives 1 | 4 = 5.
                mask |= 1u << layer;
            }
        } else if (e.is_number_integer() && e.get<int64_t>() >= 0 && e.get<int64_t>() < 32) {
            // A number is not looked up in the settings, so a layer without a name can be chosen
            // this way. The range test keeps the shift below 32.
            mask |= 1u << e.get<int>();
        } else {
            Error(at.Index(i), "expected a layer name or number 0-31, got " + DescribeJson(e));
            ok = false;
        }
    }
    if (ok) out = mask;
    return ok;
}

bool ValueReader::ReadCurve(const json& v, const JsonPath& at, void* dst) {
    if (!v.is_array()) {
        Error(at, "expected a list of curve keys {time, value, in, out}, got " + DescribeJson(v));
        return false;
    }
    // Built aside and moved into place only if no key had an error; a failed read leaves the old
    // curve.
    AnimationCurve curve;
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) {
        const json& k = v[i];
        JsonPath kat = at.Index(i);
        if (!k.is_object()) {
            Error(kat, "expected a curve key {time, value, in, out}, got " + DescribeJson(k));
            ok = false;
            continue;
        }
        CurveKey key;
        for (const auto& [name, x] : k.items()) {
            // Points at the member that the entry fills, or is null for an unknown name. Entries
            // may come in any order, and a tangent that is left out keeps CurveKey's own default.
            float* slot = name == "time"    ? &key.time
                          : name == "value" ? &key.value
                          : name == "in"    ? &key.inTangent
                          : name == "out"   ? &key.outTangent
                                            : nullptr;
            double d;
            if (!slot) {
                Error(kat.Key(name),
                      "unknown curve key entry \"" + name + "\" (expected time, value, in, out)");
                ok = false;
            } else if (Number(x, kat.Key(name), d)) {
                *slot = static_cast<float>(d);
            } else {
                ok = false;
            }
        }
        // Looks only at presence: a time of the wrong type has already been reported above and
        // does not get this second error.
        if (!k.contains("time") || !k.contains("value")) {
            Error(kat, "a curve key needs a time and a value");
            ok = false;
        }
        // Keys stay in the order of the file. A faulty key is added too, which does no harm
        // because `ok` is false by then and the curve is dropped.
        curve.keys.push_back(key);
    }
    if (ok) *static_cast<AnimationCurve*>(dst) = std::move(curve);
    return ok;
}

// Stores the id of the object found, not a pointer to it. Null in the file clears the reference,
// and a failed lookup leaves it as it was.
bool ValueReader::ReadObjectRef(const json& v, const JsonPath& at, void* dst) {
    auto* ref = static_cast<RefBase*>(dst);
    if (v.is_null()) {
        ref->SetId({});
        return true;
    }
    if (!v.is_string()) {
        Error(at, "expected an object id (or null), got " + DescribeJson(v));
        return false;
    }
    // Tested after null, so an asset may still hold an empty object reference.
    if (!ids_) {
        Error(at, "an asset cannot refer to scene objects");
        return false;
    }
    SceneObject* o = ids_->FindObject(v.get_ref<const std::string&>());
    if (!o) {
        Error(at, "no object with id " + v.dump() + " in this file");
        return false;
    }
    ref->SetId(o->Id());
    return true;
}

// Finds the behaviour that a reference object names, or adds an error and returns null. `want` is
// the type the field demands; it serves as the type when the file gives none. With a null `want`,
// as wired events pass, the file must name the type.
Behaviour* ValueReader::ResolveBehaviour(const json& v, const TypeInfo* want, const JsonPath& at) {
    if (!v.is_object() || !v.contains("object") || !v["object"].is_string()) {
        Error(at, "expected a behaviour reference {\"object\": id, \"type\": name, \"index\": n}, got " +
                      DescribeJson(v));
        return nullptr;
    }
    const TypeInfo* type = want;
    size_t index = 0;
    for (const auto& [key, x] : v.items()) {
        if (key == "object") continue;
        if (key == "type") {
            const TypeInfo* named =
                x.is_string() ? TypeRegistry::Find(x.get_ref<const std::string&>()) : nullptr;
            if (!named) {
                Error(at.Key("type"),
                      "expected a registered behaviour type, got " + DescribeJson(x) + RenamedHint(x));
                return nullptr;
            }
            // The named type may narrow what the field asks for but not leave it: a field for a
            // base type accepts a derived name, not the reverse.
            if (want && !named->IsA(*want)) {
                Error(at.Key("type"),
                      "expected " + want->name + " or a type derived from it, got \"" + named->name + "\"");
                return nullptr;
            }
            type = named;
        } else if (key == "index") {
            if (!x.is_number_integer() || x.get<int64_t>() < 0) {
                Error(at.Key("index"), "expected a behaviour index 0, 1, ..., got " + DescribeJson(x));
                return nullptr;
            }
            index = x.get<size_t>();
        } else {
            Error(at.Key(key), "unknown reference entry \"" + key + "\" (expected object, type, index)");
            return nullptr;
        }
    }
    if (!type) {
        Error(at, "a behaviour reference needs a \"type\"");
        return nullptr;
    }
    if (!ids_) {
        Error(at, "an asset cannot refer to scene objects");
        return nullptr;
    }
    const std::string& id = v["object"].get_ref<const std::string&>();
    SceneObject* o = ids_->FindObject(id);
    if (!o) {
        Error(at.Key("object"), "no object with id \"" + id + "\" in this file");
        return nullptr;
    }
    // The index counts only behaviours that are of `type` or derived from it, in the object's own
    // order. If the object holds an unrelated behaviour followed by two that match, index 1 gives
    // its third behaviour.
    size_t seen = 0;
    for (size_t i = 0; i < o->BehaviourCount(); ++i) {
        Behaviour* b = o->BehaviourAt(i);
        if (!b->Type().IsA(*type)) continue;
        // The count rises on each match, hit or not, so after a failed search `seen` is the number
        // of matches. Two matches and index 2 give "has 2 ... so no index 2".
        if (seen++ == index) return b;
    }
    Error(at, "object \"" + id + "\" has " + std::to_string(seen) + " " + type->name +
                  " behaviour(s), so no index " + std::to_string(index));
    return nullptr;
}

// Reads a list of calls, checking each one against the operations its target's type declares. The
// event is replaced only if all calls are good, since a partly read list would drop calls without
// a sign.
bool ValueReader::ReadWiredEvent(const json& v, const JsonPath& at, void* dst) {
    if (!v.is_array()) {
        Error(at, "expected a list of wired calls {target, operation, argument}, got " + DescribeJson(v));
        return false;
    }
    WiredEvent event;
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) {
        const json& c = v[i];
        JsonPath cat = at.Index(i);
        if (!c.is_object() || !c.contains("target") || !c.contains("operation")) {
            Error(cat,
                  "expected a wired call {\"target\": ..., \"operation\": name, \"argument\": value}, got " +
                      DescribeJson(c));
            ok = false;
            continue;
        }
        // An unknown entry fails the event but does not end this call's checks, so a wrong target
        // or argument is reported in the same pass.
        for (const auto& [key, x] : c.items()) {
            if (key != "target" && key != "operation" && key != "argument") {
                Error(cat.Key(key),
                      "unknown wired call entry \"" + key + "\" (expected target, operation, argument)");
                ok = false;
            }
        }
        // No type is demanded here, so the target must carry its own "type". Null is refused as
        // well, because ResolveBehaviour accepts only an object.
        Behaviour* target = ResolveBehaviour(c["target"], nullptr, cat.Key("target"));
        if (!target) {
            ok = false;
            continue;
        }
        const json& opName = c["operation"];
        const OperationInfo* op =
            opName.is_string() ? target->Type().FindOperation(opName.get_ref<const std::string&>()) : nullptr;
        // The operation is looked up on the target's actual type, which may be derived from the
        // type the reference named.
        if (!op) {
            Error(cat.Key("operation"),
                  "expected an operation of " + target->Type().name + ", got " + DescribeJson(opName));
            ok = false;
            continue;
        }
        WiredCall call;
        call.target = Ref<Behaviour>(target);
        call.operation = op->name;
        // Indexed by `argIndex`, so the order must match the cases of the switch below.
        static const char* const kArgNames[] = {"no argument", "a bool", "an int", "a float", "a string"};
        bool has = c.contains("argument");
        const json* a = has ? &c["argument"] : nullptr;
        bool argOk = true;
        switch (op->argIndex) {
            case 0:
                // An operation without an argument refuses an "argument" entry whatever its value,
                // null included.
                argOk = !has;
                break;
            case 1:
                argOk = has && a->is_boolean();
                if (argOk) call.argument = a->get<bool>();
                break;
            case 2:
                argOk = has && a->is_number_integer() &&
                        a->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                        a->get<int64_t>() <= std::numeric_limits<int32_t>::max();
                if (argOk) call.argument = a->get<int32_t>();
                break;
            case 3:
                // A whole number is accepted for a float argument, but a fraction is refused for
                // an int one above.
                argOk = has && a->is_number() && std::isfinite(a->get<double>()) &&
                        std::fabs(a->get<double>()) <= std::numeric_limits<float>::max();
                if (argOk) call.argument = a->get<float>();
                break;
            case 4:
                argOk = has && a->is_string();
                if (argOk) call.argument = a->get<std::string>();
                break;
            default:
                argOk = false;
        }
        if (!argOk) {
            // Without an "argument" entry there is no place to point at, so the error names the
            // call itself. The clamp keeps the lookup inside the five names.
            Error(has ? cat.Key("argument") : cat, target->Type().name + "." + op->name + " takes " +
                                                       kArgNames[std::min<size_t>(op->argIndex, 4)] +
                                                       ", got " +
                                                       (has ? DescribeJson(*a) : std::string("none")));
            ok = false;
            continue;
        }
        event.calls.push_back(std::move(call));
    }
    if (ok) *static_cast<WiredEvent*>(dst) = std::move(event);
    return ok;
}

// Stores `v` at `dst`, which must point to an object of the C++ type that `type` describes, since
// each case casts it unchecked. Returns false once an error has been added. On failure most kinds
// leave `dst` as it was, but a list or a record may be partly filled.
bool ValueReader::Read(const FieldType& type, void* dst, const json& v, const JsonPath& at) {
    auto mismatch = [&](const std::string& expected) {
        Error(at, "expected " + expected + ", got " + DescribeJson(v));
        return false;
    };
    switch (type.Kind()) {
        case FieldKind::Bool:
            if (!v.is_boolean()) return mismatch("true or false");
            *static_cast<bool*>(dst) = v.get<bool>();
            return true;
        case FieldKind::Int32:
            // The parser holds a non-negative number as unsigned, and one above the int64 range
            // would wrap when read as signed: 18446744073709551615 would turn into -1 and seem to
            // fit. The upper limit is therefore compared unsigned for such numbers.
            if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())
                                        : v.get<int64_t>() > std::numeric_limits<int32_t>::max()))
                return mismatch("a whole number that fits 32 bits");
            *static_cast<int32_t*>(dst) = v.get<int32_t>();
            return true;
        case FieldKind::Int64:
            // A signed number fits by its type, so only an unsigned one above 9223372036854775807
            // has to be refused.
            if (!v.is_number_integer() ||
                (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())))
                return mismatch("a whole number that fits 64 bits");
            *static_cast<int64_t*>(dst) = v.get<int64_t>();
            return true;
        case FieldKind::Float:
            if (!v.is_number()) return mismatch("a number");
            // The test is made on the double, before narrowing: 1e39 is finite there but lies
            // above the largest float, about 3.4e38.
            if (!std::isfinite(v.get<double>()) ||
                std::fabs(v.get<double>()) > std::numeric_limits<float>::max())
                return mismatch("a number within the range of a float");
            *static_cast<float*>(dst) = v.get<float>();
            return true;
        case FieldKind::Double:
            if (!v.is_number()) return mismatch("a number");
            if (!std::isfinite(v.get<double>())) return mismatch("a finite number");
            *static_cast<double*>(dst) = v.get<double>();
            return true;
        case FieldKind::String:
            if (!v.is_string()) return mismatch("a string");
            *static_cast<std::string*>(dst) = v.get<std::string>();
            return true;
        case FieldKind::Enum: {
            // Collects the names passed over, so that when no entry matches the message can list
            // all of them. The match is exact, including case.
            std::string names;
            for (const EnumEntry& e : type.EnumEntries()) {
                if (v.is_string() && v.get_ref<const std::string&>() == e.name) {
                    type.SetEnum(dst, e.value);
                    return true;
                }
                names += (names.empty() ? "" : ", ") + std::string(e.name);
            }
            return mismatch("one of " + names);
        }
        case FieldKind::Vec2:
            return Floats(v, at, &static_cast<Vec2*>(dst)->x, 2, "[x, y]");
        case FieldKind::Vec3:
            return Floats(v, at, &static_cast<Vec3*>(dst)->x, 3, "[x, y, z]");
        case FieldKind::Quat: {
            // Rotations stand in the file as three angles, not four quaternion parts, and are
            // converted once all three are good.
            Vec3 e;
            if (!Floats(v, at, &e.x, 3, "Euler angles in degrees [x, y, z]")) return false;
            *static_cast<Quat*>(dst) = Quat::Euler(e);
            return true;
        }
        case FieldKind::Color:
            return Floats(v, at, &static_cast<Color*>(dst)->r, 4, "a colour [r, g, b, a]");
        case FieldKind::Bounds: {
            // Two entries with both names present leave no room for an unknown third.
            if (!v.is_object() || v.size() != 2 || !v.contains("center") || !v.contains("size"))
                return mismatch("a box {\"center\": [x, y, z], \"size\": [x, y, z]}");
            Vec3 c, s;
            // The second read is skipped when the first fails, so a bad center hides a bad size
            // until it is corrected.
            if (!Floats(v["center"], at.Key("center"), &c.x, 3, "[x, y, z]") ||
                !Floats(v["size"], at.Key("size"), &s.x, 3, "[x, y, z]"))
                return false;
            *static_cast<Bounds*>(dst) = Bounds(c, s);
            return true;
        }
        case FieldKind::LayerMask:
            return ReadLayerMask(v, at, static_cast<LayerMask*>(dst)->value);
        case FieldKind::Curve:
            return ReadCurve(v, at, dst);
        case FieldKind::ObjectRef:
            return ReadObjectRef(v, at, dst);
        case FieldKind::BehaviourRef: {
            if (v.is_null()) {
                static_cast<RefBase*>(dst)->SetId({});
                return true;
            }
            // The field's target type is passed along, so the file may leave out "type" when any
            // behaviour of that type will do.
            Behaviour* b = ResolveBehaviour(v, type.TargetType(), at);
            if (!b) return false;
            static_cast<RefBase*>(dst)->SetId(b->Id());
            return true;
        }
        case FieldKind::TemplateRef: {
            if (v.is_null()) {
                type.SetTemplate(dst, nullptr);
                return true;
            }
            if (!v.is_string()) return mismatch("the path of a template of " + type.TargetType()->name);
            auto t = library_.LoadTemplate(v.get_ref<const std::string&>(), errors_, file_, at);
            // The library was given the error list and the place of the reference, so no message
            // is added here.
            if (!t) return false;
            const TypeInfo& want = *type.TargetType();
            bool fits = false;
            // Only behaviours on the template's root count; one that sits on a child does not make
            // the template fit. The loop ends at the first match.
            for (size_t i = 0; i < t->Root().BehaviourCount() && !fits; ++i)
                fits = t->Root().BehaviourAt(i)->Type().IsA(want);
            if (!fits) {
                Error(at, "expected a template whose root holds a " + want.name + ", but the root of " +
                              v.dump() + " has none");
                return false;
            }
            type.SetTemplate(dst, std::move(t));
            return true;
        }
        case FieldKind::AssetRef: {
            const AssetTypeInfo& want = *type.TargetAssetType();
            if (v.is_null()) {
                type.SetAsset(dst, nullptr);
                return true;
            }
            if (!v.is_string()) return mismatch("the path of a " + std::string(want.name) + " asset");
            auto a = library_.LoadAsset(v.get_ref<const std::string&>(), errors_, file_, at);
            if (!a) return false;
            // The path alone does not tell the type, so the loaded asset is tested before it is
            // stored; this keeps an asset of another type out of a typed reference.
            if (!want.isInstance(a.get())) {
                Error(at, "expected a " + std::string(want.name) + " asset, but " + v.dump() + " holds a " +
                              library_.KindOf(*a));
                return false;
            }
            type.SetAsset(dst, std::move(a));
            return true;
        }
        case FieldKind::List: {
            if (!v.is_array()) return mismatch(type.Name());
            const FieldType& element = *type.Element();
            type.Resize(dst, 0);  // fresh default elements, whatever the list held
            type.Resize(dst, v.size());
            // In the loop, Read stands before `&& ok` so that it runs for each element even after
            // one has failed. The other way round, the first bad element would hide errors in
            // those after it.
            bool ok = true;
            for (size_t i = 0; i < v.size(); ++i)
                ok = Read(element, type.At(dst, i), v[i], at.Index(i)) && ok;
            return ok;
        }
        case FieldKind::Record: {
            if (!v.is_object()) return mismatch("an object of " + type.Name() + " fields");
            // ReadFields returns nothing, so success is judged by whether the error list grew. A
            // range error in a nested field thus makes the whole record count as failed.
            size_t errorsBefore = errors_.Size();
            ReadFields(type.Record()->fields, type.Name(), dst, v, at);
            return errors_.Size() == errorsBefore;
        }
        case FieldKind::WiredEvent:
            return ReadWiredEvent(v, at, dst);
    }
    // Reached only by a kind without a case above, since each case returns.
    return mismatch("a value this loader knows");
}

// Goes through the entries in the file, not the fields of the type, so a field the file leaves out
// keeps the value it already had. An unknown name or a bad value adds an error, and the remaining
// entries are still read.
void ValueReader::ReadFields(const std::vector<FieldInfo>& fields, std::string_view owner, void* instance,
                             const json& values, const JsonPath& at) {
    if (!values.is_object()) {
        Error(at, "expected an object of " + std::string(owner) + " fields, got " + DescribeJson(values));
        return;
    }
    for (const auto& [name, v] : values.items()) {
        const FieldInfo* field = nullptr;
        for (const FieldInfo& f : fields)
            if (f.name == name) field = &f;
        if (!field) {
            Error(at.Key(name),
                  std::string(owner) + " has no field \"" + name + "\"" + RenamedWordHint(name));
            continue;
        }
        // The range is tested only after a good read, when the instance holds the new value. This
        // avoids a second error about a value that was never stored.
        if (Read(*field->type, field->Address(instance), v, at.Key(name)) &&
            (field->flags & (kRangePositive | kRangeNotNegative)))
            CheckRange(*field, field->Address(instance), v, at.Key(name));
    }
}

// Tests a value already in place against its field's range flags. It only reports: the value stays
// stored, and the added error is what tells the caller. Vectors are tested part by part.
void ValueReader::CheckRange(const FieldInfo& field, const void* value, const json& v, const JsonPath& at) {
    // When both flags are set, the stricter one applies and zero is refused.
    const bool positive = (field.flags & kRangePositive) != 0;
    // Room for the largest kind handled below, a Vec3; a larger kind needs more.
    float parts[3];
    size_t n = 0;
    switch (field.type->Kind()) {
        case FieldKind::Int32:
            parts[n++] = static_cast<float>(*static_cast<const int32_t*>(value));
            break;
        case FieldKind::Float:
            parts[n++] = *static_cast<const float*>(value);
            break;
        case FieldKind::Double:
            parts[n++] = static_cast<float>(*static_cast<const double*>(value));
            break;
        case FieldKind::Vec2: {
            const auto& p = *static_cast<const Vec2*>(value);
            parts[n++] = p.x;
            parts[n++] = p.y;
            break;
        }
        case FieldKind::Vec3: {
            const auto& p = *static_cast<const Vec3*>(value);
            parts[n++] = p.x;
            parts[n++] = p.y;
            parts[n++] = p.z;
            break;
        }
        default:
            return;  // ranges mean nothing for other kinds
    }
    for (size_t i = 0; i < n; ++i) {
        // For [1, 0, 2], a field that must be positive fails at the second part, while one that
        // must only not be negative passes.
        if (positive ? parts[i] > 0 : parts[i] >= 0) continue;
        Error(at, std::string("expected ") + (positive ? "a value above 0" : "a value of 0 or more") +
                      (n > 1 ? " in every part" : "") + ", got " + DescribeJson(v));
        // One error covers the whole value, however many of its parts are out of range.
        return;
    }
}

}  // namespace engine
