/*
 * Gives the stream model its names, sizes, comparisons and lookups, plus small builders for typed
 * members. Objects refer to each other by index into the document's table, so following a
 * reference means a bounds check and a check of the object's kind, with null for either mismatch.
 * The builders pair each value with the declared type that matches it, which keeps the two from
 * drifting apart in code that assembles a class by hand.
 */
#include "platform/serial/nrbf_model.hpp"

namespace engine::nrbf {

const char* PrimitiveTypeName(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
    }
    // Reached only by a number outside the enumerators, which a cast from a raw byte can produce.
    return "?";
}

const char* BinaryTypeName(BinaryType t) {
    switch (t) {
        case BinaryType::Primitive:
            return "primitive";
        case BinaryType::String:
            return "string";
        case BinaryType::SystemClass:
            return "system class";
        case BinaryType::Class:
            return "class";
        case BinaryType::StringArray:
            return "string array";
    }
    return "?";
}

int PrimitiveSize(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
            return 0;
    }
    return 0;
}

// Fields that the binary type does not use are ignored, so two String members are equal in type
// even when their leftover primitive or className differ.
bool MemberType::operator==(const MemberType& o) const {
    if (binary != o.binary) return false;
    switch (binary) {
        case BinaryType::Primitive:
            return primitive == o.primitive;
        case BinaryType::SystemClass:
            return className == o.className;
        case BinaryType::Class:
            return className == o.className && library == o.library;
        case BinaryType::String:
        case BinaryType::StringArray:
            return true;
    }
    return false;
}

const Member* ClassObject::Find(std::string_view name) const {
    for (const Member& m : members)
        if (m.name == name) return &m;
    // Runs only after no exact name matched, so a class's own "count" wins over an inherited
    // "Base+count". The text after the last '+' is compared, and if several bases have such a
    // field, the first in member order is returned.
    for (const Member& m : members) {
        auto plus = m.name.rfind('+');
        if (plus != std::string::npos && std::string_view(m.name).substr(plus + 1) == name) return &m;
    }
    return nullptr;
}

const ClassObject* Document::ClassAt(const Value& v) const {
    const auto* ref = std::get_if<ObjectRef>(&v);
    // The index is checked before the table is touched, so a reference past the end gives null,
    // just as a value that is no reference does.
    if (!ref || ref->index >= objects.size()) return nullptr;
    return std::get_if<ClassObject>(&objects[ref->index]);
}

const StringArray* Document::ArrayAt(const Value& v) const {
    const auto* ref = std::get_if<ObjectRef>(&v);
    if (!ref || ref->index >= objects.size()) return nullptr;
    return std::get_if<StringArray>(&objects[ref->index]);
}

Member Int32Member(std::string name, std::int32_t v) {
    return {std::move(name), {BinaryType::Primitive, PrimitiveType::Int32, {}, {}}, v};
}
Member Int64Member(std::string name, std::int64_t v) {
    return {std::move(name), {BinaryType::Primitive, PrimitiveType::Int64, {}, {}}, v};
}
Member BoolMember(std::string name, bool v) {
    return {std::move(name), {BinaryType::Primitive, PrimitiveType::Boolean, {}, {}}, v};
}
Member DoubleMember(std::string name, double v) {
    return {std::move(name), {BinaryType::Primitive, PrimitiveType::Double, {}, {}}, v};
}
Member StringMember(std::string name, std::string v) {
    // Int32 here only fills the unused primitive field; comparison skips it for strings.
    return {std::move(name), {BinaryType::String, PrimitiveType::Int32, {}, {}}, std::move(v)};
}
// The member stays declared as a string although its value is Null, so the type of a missing
// string is not lost.
Member NullStringMember(std::string name) {
    return {std::move(name), {BinaryType::String, PrimitiveType::Int32, {}, {}}, Null{}};
}
Member SystemClassMember(std::string name, std::string className, ObjectRef ref) {
    return {std::move(name), {BinaryType::SystemClass, PrimitiveType::Int32, std::move(className), {}}, ref};
}

bool IsStringListClass(std::string_view name) {
    // Any runtime's List<string>: mscorlib of any version, or System.Private.CoreLib.
    constexpr std::string_view prefix = "System.Collections.Generic.List`1[[System.String, ";
    // The prefix is 50 characters long, so a match needs at least 53: the prefix, one or more
    // characters naming the assembly, and "]]". A shorter name already fails the prefix
    // comparison, which keeps `name.size() - 2` from wrapping below zero.
    return name.substr(0, prefix.size()) == prefix && name.size() > prefix.size() + 2 &&
           name.substr(name.size() - 2) == "]]";
}

}  // namespace engine::nrbf
