#pragma once
// The in-memory form of one MS-NRBF stream: a root class and the objects it points to.
//
// Both directions use it. The reader fills it from bytes (references resolved, strings inlined); the
// writer turns it back into bytes exactly as .NET's BinaryFormatter would lay them out. Objects are kept
// in a flat table and point at each other by index, so a decoded file never needs recursion to walk and
// two members can share one object (as two empty lists share .NET's one empty array).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::nrbf {

// The primitive type codes of the format (PrimitiveTypeEnumeration). 4, 17 and 18 are not value types.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// How a member's type is declared in a class record (BinaryTypeEnumeration), restricted to the ones a
// save file uses.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    SystemClass = 3,
    Class = 4,
    StringArray = 6
};

const char* PrimitiveTypeName(PrimitiveType t);
const char* BinaryTypeName(BinaryType t);
// Size in bytes of a fixed-size primitive; 0 for Char and Decimal, whose size varies.
int PrimitiveSize(PrimitiveType t);

struct Null {
    bool operator==(const Null&) const = default;
};
// Values whose C++ type would collide with another primitive keep their own wrapper.
struct Char {
    char32_t code = 0;
    bool operator==(const Char&) const = default;
};
struct Decimal {
    std::string text;  // as the format stores it: invariant decimal text
    bool operator==(const Decimal&) const = default;
};
struct TimeSpan {
    std::int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};
struct DateTime {
    std::int64_t bits = 0;  // ticks in bits 0-61, kind in bits 62-63
    bool operator==(const DateTime&) const = default;
};
// Points at Document::objects.
struct ObjectRef {
    std::uint32_t index = 0;
    bool operator==(const ObjectRef&) const = default;
};

using Value = std::variant<Null, bool, std::uint8_t, Char, Decimal, double, std::int16_t, std::int32_t,
                           std::int64_t, std::int8_t, float, TimeSpan, DateTime, std::uint16_t, std::uint32_t,
                           std::uint64_t, std::string, ObjectRef>;

// The declared type of a member, as the class record states it.
struct MemberType {
    BinaryType binary = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive
    std::string className;                           // for SystemClass and Class
    std::string library;                             // for Class
    // Compares only the parts the binary type uses.
    bool operator==(const MemberType& o) const;
};

struct Member {
    std::string name;
    MemberType type;
    Value value;
};

struct ClassObject {
    std::string name;
    std::string library;  // empty for a system class (mscorlib)
    std::vector<Member> members;

    // The member called `name`, or null. A base class's private field is recorded as "Base+name"; that
    // form matches too, so records read the same whichever way the field was declared.
    const Member* Find(std::string_view name) const;
};

// A string[]; nulls are not stored, so a huge declared length costs nothing until it is backed by bytes.
struct StringArray {
    std::int32_t length = 0;
    std::vector<std::pair<std::int32_t, std::string>> items;  // (index, value), ascending index
};

using Object = std::variant<ClassObject, StringArray>;

struct Document {
    std::vector<Object> objects;
    std::uint32_t root = 0;  // index of the root class in objects

    const ClassObject& Root() const { return std::get<ClassObject>(objects[root]); }
    // The class a value points at, or null if the value is not a reference to a class.
    const ClassObject* ClassAt(const Value& v) const;
    const StringArray* ArrayAt(const Value& v) const;
};

// Member constructors, so record codecs read like the class they describe.
Member Int32Member(std::string name, std::int32_t v);
Member Int64Member(std::string name, std::int64_t v);
Member BoolMember(std::string name, bool v);
Member DoubleMember(std::string name, double v);
Member StringMember(std::string name, std::string v);
Member NullStringMember(std::string name);
Member SystemClassMember(std::string name, std::string className, ObjectRef ref);

// The .NET name of List<string> as BinaryFormatter records it, and a test for any version of it.
inline constexpr std::string_view kStringListClassName =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
bool IsStringListClass(std::string_view name);

}  // namespace engine::nrbf
