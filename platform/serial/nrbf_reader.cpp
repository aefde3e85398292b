/*
 * Decodes a binary record stream into a Document in four steps, each run only if the one before
 * succeeded: header, records, references, root check. ReadBody keeps an explicit stack of the
 * objects still being filled and advances the top one step by step, so nested objects need no
 * recursion. Ids enter one table as they are met, while references are only noted, and Resolve
 * links them once the stream has ended. The first failure is kept with its offset and ends the
 * run.
 */
#include "platform/serial/nrbf_reader.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/serial/detail/byte_reader.hpp"
#include "platform/serial/detail/flat_id_map.hpp"
#include "platform/serial/detail/record_codes.hpp"
#include "platform/serial/detail/utf8.hpp"

namespace engine::nrbf {

std::string ReadError::Text() const {
    return "offset " + std::to_string(offset) + ": " + what;
}

namespace {

using detail::ByteReader;
using detail::RecordType;

constexpr std::int64_t kMaxDateTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999

// Takes the raw byte and knows more codes than RecordType does, so that an error can name a record
// the reader refuses.
const char* RecordName(std::uint8_t code) {
    switch (code) {
        case 0:
            return "SerializedStreamHeader";
        case 1:
            return "ClassWithId";
        case 2:
            return "SystemClassWithMembers";
        case 3:
            return "ClassWithMembers";
        case 4:
            return "SystemClassWithMembersAndTypes";
        case 5:
            return "ClassWithMembersAndTypes";
        case 6:
            return "BinaryObjectString";
        case 7:
            return "BinaryArray";
        case 8:
            return "MemberPrimitiveTyped";
        case 9:
            return "MemberReference";
        case 10:
            return "ObjectNull";
        case 11:
            return "MessageEnd";
        case 12:
            return "BinaryLibrary";
        case 13:
            return "ObjectNullMultiple256";
        case 14:
            return "ObjectNullMultiple";
        case 15:
            return "ArraySinglePrimitive";
        case 16:
            return "ArraySingleObject";
        case 17:
            return "ArraySingleString";
        case 21:
            return "MethodCall";
        case 22:
            return "MethodReturn";
    }
    return "unknown";
}

// The four kinds share one id table, so an id used for a library cannot be used again for a
// string, and a reference to the wrong kind is noticed.
enum class Kind { Class, Array, String, Library };

// Marks a slot whose text is in strings_. StringAt must test for it before using the index on the
// object table.
constexpr std::uint32_t kTopLevel = 0xFFFFFFFF;

// What an id names. A string lives where it was read: a member (index = object, sub = member), an
// array item (index = array, sub = item) or, for a top-level record, strings_ (index = kTopLevel).
struct Slot {
    Kind kind = Kind::Class;
    std::uint32_t index = 0;  // into objects or libraries_
    std::uint32_t sub = 0;
};

// A reference met before its target may exist; resolved once the whole stream is read.
struct PendingRef {
    // The id as written in the stream, not an index; ReadId has already made sure it is positive.
    std::int32_t target = 0;
    std::size_t offset = 0;
    std::uint32_t object = 0;  // the class or array that holds it
    std::uint32_t slot = 0;    // member index, or item index in the array
};

// An object whose contents are still being read. When a nested object is finished and popped, the
// frame below carries on from its own `next`.
struct Frame {
    // An index rather than a pointer, because the object table moves its elements when it grows.
    std::uint32_t object = 0;
    std::uint32_t next = 0;  // next member (class) or next array position
    std::uint32_t item = 0;  // unused for classes
};

// Good for a single Run: the document is moved out at the end, and the tables are not reset.
class StreamReader {
public:
    // The budget bounds the string bytes that references may copy. A stream of 10,000 bytes gets
    // 160,000 + 65,536 = 225,536.
    StreamReader(std::span<const std::uint8_t> bytes, const ReadOptions& options)
        : r_(bytes), options_(options), copyBudget_(bytes.size() * 16 + 65536) {
        // Room for a save file's handful of objects up front, instead of growing step by step.
        doc_.objects.reserve(8);
        offsets_.reserve(8);
        pending_.reserve(16);
        stack_.reserve(8);
    }

    ReadResult Run() {
        ReadResult result;
        // The order matters: references can point forward, so Resolve needs the ids of the whole
        // body, and CheckRoot looks the root up in the same table. The document is handed over
        // only when the four steps have succeeded.
        if (ReadHeader() && ReadBody() && Resolve() && CheckRoot()) {
            result.document = std::move(doc_);
        } else {
            result.error = error_;
        }
        return result;
    }

private:
    // Keeps only the first error, with an empty text meaning that there is none yet. It returns
    // false so that callers can fail and return in one statement.
    bool Fail(std::size_t offset, std::string what) {
        if (error_.what.empty()) error_ = {offset, std::move(what)};
        return false;
    }
    // A fixed-size read that fails does not move the position, so the offset reported is the start
    // of the field that did not fit.
    bool Truncated(const char* what) { return Fail(r_.Offset(), std::string("stream ends inside ") + what); }

    template <class T>
    bool Read(T& v, const char* what) {
        return r_.Fixed(v) || Truncated(what);
    }

    // Reads a length prefix and then that many bytes of UTF-8. The prefix holds seven bits per
    // byte, low bits first: AC 02 gives 44 + (2 << 7) = 300. Errors point at the prefix, not at
    // the text.
    bool ReadString(std::string& out, const char* what) {
        std::size_t at = r_.Offset();
        std::uint32_t n = 0;
        switch (r_.Length(n)) {
            case ByteReader::LengthFault::None:
                break;
            case ByteReader::LengthFault::Truncated:
                return Truncated(what);
            case ByteReader::LengthFault::TooLong:
                return Fail(at, std::string("length prefix of ") + what + " longer than five bytes");
            case ByteReader::LengthFault::Negative:
                return Fail(at, std::string("negative length of ") + what);
        }
        // Checked before anything is copied, so a huge claimed length allocates nothing. It also
        // means the Bytes call below cannot fail, which is why its result is not tested.
        if (n > r_.Remaining())
            return Fail(at, std::string("length ") + std::to_string(n) + " of " + what + " exceeds the " +
                                std::to_string(r_.Remaining()) + " bytes left");
        r_.Bytes(n, out);
        if (!detail::IsValidUtf8(out)) return Fail(at, std::string(what) + " is not valid UTF-8");
        return true;
    }

    bool ReadId(std::int32_t& id, const char* what) {
        std::size_t at = r_.Offset();
        if (!Read(id, what)) return false;
        if (id <= 0) return Fail(at, std::string(what) + " " + std::to_string(id) + " is not a positive id");
        return true;
    }

    // The table keeps the first entry when an id comes up again, so the duplicate is reported
    // instead of silently redirecting references to the earlier object.
    bool Register(std::int32_t id, Slot slot, std::size_t at) {
        if (!ids_.TryEmplace(id, slot).second) return Fail(at, "id " + std::to_string(id) + " is used twice");
        return true;
    }

    // The header takes 17 bytes: the code at offset 0, then four 32-bit numbers at 1, 5, 9 and 13.
    // That is where the fixed offsets 1 (root id) and 9 (major version) in the errors come from.
    // The header id is read only to step over it.
    bool ReadHeader() {
        std::uint8_t code = 0;
        if (!r_.U8(code)) return Truncated("the header");
        if (code != 0)
            return Fail(0, std::string("stream starts with ") + RecordName(code) + ", not a header");
        std::int32_t headerId = 0, major = 0, minor = 0;
        if (!Read(rootId_, "the header") || !Read(headerId, "the header") || !Read(major, "the header") ||
            !Read(minor, "the header"))
            return false;
        if (rootId_ <= 0) return Fail(1, "root id " + std::to_string(rootId_) + " is not a positive id");
        if (major != 1 || minor != 0)
            return Fail(
                9, "format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
        return true;
    }

    // Each pass either reads one top-level record or lets the object on top of the stack take one
    // step. MessageEnd is recognised only with an empty stack, so a stream cannot end while an
    // object still lacks members or items.
    bool ReadBody() {
        for (;;) {
            if (stack_.empty()) {
                std::size_t at = r_.Offset();
                std::uint8_t code = 0;
                if (!r_.U8(code)) return Truncated("the record list (no MessageEnd)");
                if (code == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
                if (!ReadTopLevel(code, at)) return false;
            } else if (std::holds_alternative<ClassObject>(doc_.objects[stack_.back().object])) {
                if (!StepClass()) return false;
            } else if (!StepArray()) {
                return false;
            }
        }
        // The message end must be the last byte; a longer input is refused rather than cut short.
        if (r_.Remaining() != 0)
            return Fail(r_.Offset(), std::to_string(r_.Remaining()) + " bytes after the end of the stream");
        return true;
    }

    bool ReadTopLevel(std::uint8_t code, std::size_t at) {
        switch (static_cast<RecordType>(code)) {
            case RecordType::BinaryLibrary:
                return ReadLibrary(at);
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                // No member holds a top-level object, so its index is dropped here; references
                // find it through its id.
                std::uint32_t index = 0;
                return ReadClass(static_cast<RecordType>(code), at, index);
            }
            case RecordType::ArraySingleString: {
                std::uint32_t index = 0;
                return ReadArray(at, index);
            }
            case RecordType::BinaryObjectString: {
                std::int32_t id = 0;
                std::string s;
                if (!ReadId(id, "string id") || !ReadString(s, "a string")) return false;
                strings_.push_back(std::move(s));
                return Register(
                    id, {Kind::String, kTopLevel, static_cast<std::uint32_t>(strings_.size() - 1)}, at);
            }
            default:
                return Fail(at, std::string("record ") + RecordName(code) + " (" + std::to_string(code) +
                                    ") is not expected here");
        }
    }

    bool ReadLibrary(std::size_t at) {
        std::int32_t id = 0;
        std::string name;
        if (!ReadId(id, "library id") || !ReadString(name, "a library name")) return false;
        libraries_.push_back(std::move(name));
        return Register(id, {Kind::Library, static_cast<std::uint32_t>(libraries_.size() - 1), 0}, at);
    }

    // The library must have been read before the class that names it, unlike object references,
    // which may point forward. The name is copied out, so the finished document does not depend on
    // libraries_.
    bool LibraryName(std::int32_t id, std::size_t at, std::string& out) {
        const Slot* slot = ids_.Get(id);
        if (!slot || slot->kind != Kind::Library)
            return Fail(at, "library id " + std::to_string(id) + " names no library read before it");
        out = libraries_[slot->index];
        return true;
    }

    // Reads what follows the type bytes for one member: a primitive code, a class name, a class
    // name with a library id, or nothing for strings and string arrays. `at` is the offset of the
    // member's own type byte, which is what a refused type reports.
    bool ReadMemberType(std::uint8_t binary, MemberType& t, std::size_t at) {
        switch (binary) {
            case 0: {
                t.binary = BinaryType::Primitive;
                std::uint8_t p = 0;
                if (!r_.U8(p)) return Truncated("member types");
                // Exactly the values of PrimitiveType pass: 1 to 16 without 4. The cast below
                // therefore always gives a named enumerator, which ReadPrimitive relies on.
                if (p < 1 || p > 16 || p == 4)
                    return Fail(r_.Offset() - 1,
                                "primitive type " + std::to_string(p) + " is not a value type");
                t.primitive = static_cast<PrimitiveType>(p);
                return true;
            }
            case 1:
                t.binary = BinaryType::String;
                return true;
            case 3:
                t.binary = BinaryType::SystemClass;
                return ReadString(t.className, "a member's class name");
            case 4: {
                t.binary = BinaryType::Class;
                std::int32_t lib = 0;
                if (!ReadString(t.className, "a member's class name") || !Read(lib, "member types"))
                    return false;
                // The library id has just been read, so it starts four bytes back.
                return LibraryName(lib, r_.Offset() - 4, t.library);
            }
            case 6:
                t.binary = BinaryType::StringArray;
                return true;
            case 2:
                return Fail(at, "members of type Object are not accepted");
            case 5:
                return Fail(at, "members of type object[] are not accepted");
            case 7:
                return Fail(at, "members of primitive array type are not accepted");
        }
        return Fail(at, "member type " + std::to_string(binary) + " is unknown");
    }

    // Reads a class record's description straight into the object: name, member names and types,
    // library. The member type bytes are parked in the members until their extra info is read.
    bool ReadClassMeta(RecordType kind, ClassObject& c) {
        if (!ReadString(c.name, "a class name")) return false;
        std::size_t at = r_.Offset();
        std::int32_t count = 0;
        if (!Read(count, "a member count")) return false;
        // Each member needs at least one byte for its name's length, so a count above the bytes
        // left cannot be true. Testing it here keeps the resize below from allocating for an
        // invented count.
        if (count < 0 || static_cast<std::size_t>(count) > r_.Remaining())
            return Fail(at, "member count " + std::to_string(count) + " of " + c.name +
                                " is impossible with " + std::to_string(r_.Remaining()) + " bytes left");
        if (count > options_.maxMembers)
            return Fail(at, "member count " + std::to_string(count) + " of " + c.name + " is more than the " +
                                std::to_string(options_.maxMembers) + " a class may have");
        c.members.resize(static_cast<std::size_t>(count));
        // A set, not a pairwise check: a class of many members must not cost their square.
        memberNames_.clear();
        memberNames_.reserve(static_cast<std::size_t>(count));
        for (Member& m : c.members) {
            std::size_t nameAt = r_.Offset();
            if (!ReadString(m.name, "a member name")) return false;
            // The set holds views into the names stored in c.members. They stay valid because the
            // vector is not resized again in this method, but not once the class is moved into the
            // document, so the set is of use only inside this loop.
            if (!memberNames_.insert(m.name).second)
                return Fail(nameAt, "member " + m.name + " of " + c.name + " is declared twice");
        }
        std::size_t typesAt = r_.Offset();
        // The stream lists the type bytes of the whole class first and the extra details after
        // them, hence two loops. For an Int32 member followed by a string member the bytes are 00
        // 01 and then 08: two types, then the primitive code of the first.
        for (Member& m : c.members) {
            std::uint8_t b = 0;
            if (!r_.U8(b)) return Truncated("member types");
            m.type.binary = static_cast<BinaryType>(b);
        }
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            MemberType& t = c.members[i].type;
            if (!ReadMemberType(static_cast<std::uint8_t>(t.binary), t, typesAt + i)) return false;
        }
        // Only this kind of record ends with a library id. For a system class the library stays
        // empty, which is how the model tells the two apart.
        if (kind == RecordType::ClassWithMembersAndTypes) {
            std::int32_t lib = 0;
            if (!Read(lib, "a class record")) return false;
            if (!LibraryName(lib, r_.Offset() - 4, c.library)) return false;
        }
        return true;
    }

    // Reads the description, or copies an earlier one, then stores the object and pushes it. The
    // member values are still unread on return; StepClass fills them in later passes. `index` lets
    // the caller link to the object at once.
    bool ReadClass(RecordType kind, std::size_t at, std::uint32_t& index) {
        std::int32_t id = 0;
        if (!ReadId(id, "object id")) return false;
        ClassObject c;
        if (kind == RecordType::ClassWithId) {
            std::int32_t metaId = 0;
            std::size_t metaAt = r_.Offset();
            if (!Read(metaId, "a ClassWithId record")) return false;
            // The id must be that of a record that spelled out its members. Objects made from
            // ClassWithId are not entered in this table, so a description cannot be borrowed
            // through one of them.
            const std::uint32_t* known = metaById_.Get(metaId);
            if (!known)
                return Fail(metaAt, "ClassWithId refers to id " + std::to_string(metaId) +
                                        ", which describes no class before it");
            // Same description as the object that first gave it; values come next.
            const auto& described = std::get<ClassObject>(doc_.objects[*known]);
            // Each member's value takes at least a byte: without this, a few bytes per record could
            // copy a large description again and again.
            if (described.members.size() > r_.Remaining())
                return Fail(metaAt, "ClassWithId record of " + described.name + " needs " +
                                        std::to_string(described.members.size()) +
                                        " member values, but only " + std::to_string(r_.Remaining()) +
                                        " bytes are left");
            c.name = described.name;
            c.library = described.library;
            c.members.resize(described.members.size());
            // Only names and types are copied. The values stay Null, because the described object
            // has its own values and may itself be only partly read.
            for (std::size_t i = 0; i < c.members.size(); ++i) {
                c.members[i].name = described.members[i].name;
                c.members[i].type = described.members[i].type;
            }
        } else if (!ReadClassMeta(kind, c)) {
            return false;
        }
        // The root is exempt from the class filter, since CheckRoot compares its name with the
        // expected root class when one is set.
        bool isRoot = id == rootId_;
        if (!isRoot && options_.allowClass && !options_.allowClass(c.name))
            return Fail(at, "class " + c.name + " is not expected in this file");
        // Taken before the object is appended, so it is the position the object is about to get.
        // offsets_ grows in step with the table, which keeps one index valid for both.
        index = static_cast<std::uint32_t>(doc_.objects.size());
        if (kind != RecordType::ClassWithId) metaById_.TryEmplace(id, index);
        doc_.objects.emplace_back(std::move(c));
        offsets_.push_back(at);
        if (!Register(id, {Kind::Class, index, 0}, at)) return false;
        return Push(index, at);
    }

    // Stores the declared length and an empty item list, then pushes the array so that StepArray
    // reads the items. The length alone allocates no items, however large it is.
    bool ReadArray(std::size_t at, std::uint32_t& index) {
        std::int32_t id = 0, length = 0;
        if (!ReadId(id, "array id")) return false;
        std::size_t lengthAt = r_.Offset();
        if (!Read(length, "an array record")) return false;
        if (length < 0) return Fail(lengthAt, "array length " + std::to_string(length) + " is negative");
        StringArray a;
        a.length = length;
        // Every item takes at least six bytes, so this reserves no more than the bytes can back.
        a.items.reserve(std::min<std::size_t>(static_cast<std::size_t>(length), r_.Remaining() / 6));
        index = static_cast<std::uint32_t>(doc_.objects.size());
        doc_.objects.emplace_back(std::move(a));
        offsets_.push_back(at);
        if (!Register(id, {Kind::Array, index, 0}, at)) return false;
        return Push(index, at);
    }

    bool Push(std::uint32_t index, std::size_t at) {
        // Counts the objects open at the same time, not those in the stream. With a limit of 2, an
        // object inside the outermost one is accepted and a third level fails.
        if (static_cast<int>(stack_.size()) >= options_.maxDepth)
            return Fail(at, "objects nested deeper than " + std::to_string(options_.maxDepth));
        stack_.push_back({index});
        return true;
    }

    bool ReadPrimitive(PrimitiveType t, Value& v) {
        const char* what = "a primitive value";
        switch (t) {
            case PrimitiveType::Boolean: {
                std::uint8_t b = 0;
                if (!r_.U8(b)) return Truncated(what);
                // Any byte other than zero counts as true.
                v = b != 0;
                return true;
            }
            case PrimitiveType::Byte:
                return ReadAs<std::uint8_t>(v, what);
            case PrimitiveType::SByte:
                return ReadAs<std::int8_t>(v, what);
            case PrimitiveType::Int16:
                return ReadAs<std::int16_t>(v, what);
            case PrimitiveType::UInt16:
                return ReadAs<std::uint16_t>(v, what);
            case PrimitiveType::Int32:
                return ReadAs<std::int32_t>(v, what);
            case PrimitiveType::UInt32:
                return ReadAs<std::uint32_t>(v, what);
            case PrimitiveType::Int64:
                return ReadAs<std::int64_t>(v, what);
            case PrimitiveType::UInt64:
                return ReadAs<std::uint64_t>(v, what);
            case PrimitiveType::Single:
                return ReadAs<float>(v, what);
            case PrimitiveType::Double:
                return ReadAs<double>(v, what);
            case PrimitiveType::TimeSpan: {
                std::int64_t x = 0;
                if (!Read(x, what)) return false;
                v = TimeSpan{x};
                return true;
            }
            case PrimitiveType::DateTime: {
                std::size_t at = r_.Offset();
                std::int64_t x = 0;
                if (!Read(x, what)) return false;
                // The mask removes the two kind bits, leaving the ticks in bits 0 to 61. A value
                // with only bit 62 set therefore has 0 ticks and passes. The value is stored
                // unmasked, so the kind is kept.
                if ((x & 0x3FFFFFFFFFFFFFFF) > kMaxDateTicks) return Fail(at, "DateTime ticks out of range");
                v = DateTime{x};
                return true;
            }
            case PrimitiveType::Decimal: {
                Decimal d;
                if (!ReadString(d.text, "a decimal")) return false;
                v = std::move(d);
                return true;
            }
            case PrimitiveType::Char: {
                std::size_t at = r_.Offset();
                std::string bytes;
                std::uint8_t lead = 0;
                if (!r_.U8(lead)) return Truncated(what);
                // The lead byte tells the length: below 0x80 one byte, 110xxxxx two, 1110xxxx
                // three. Other leads give 0 and are refused, four-byte forms among them, since a
                // .NET char is one 16-bit unit and cannot hold their code points.
                int len = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 0;
                bytes.push_back(static_cast<char>(lead));
                std::string rest;
                // For a one-byte character this asks for zero more bytes, which always succeeds.
                if (len == 0 || !r_.Bytes(static_cast<std::size_t>(len - 1), rest))
                    return Fail(at, "malformed Char");
                bytes += rest;
                char32_t code = 0;
                // The decoder must use exactly the bytes that were read. E2 82 AC has length 3 and
                // gives U+20AC; a lead followed by a wrong byte is malformed and does not match.
                if (detail::DecodeUtf8(bytes, code) != len) return Fail(at, "malformed Char");
                v = Char{code};
                return true;
            }
        }
        return false;
    }

    // T must be exactly one of the Value alternatives, because the assignment picks the
    // alternative by type: an Int16 has to stay an int16_t and not become a wider number.
    template <class T>
    bool ReadAs(Value& v, const char* what) {
        T x{};
        if (!Read(x, what)) return false;
        v = x;
        return true;
    }

    // Reads the next member of the class on top of the stack.
    bool StepClass() {
        Frame& f = stack_.back();
        std::uint32_t object = f.object;
        auto& c = std::get<ClassObject>(doc_.objects[object]);
        // Also true on the first step of a class without members, which is popped without reading
        // a byte.
        if (f.next == c.members.size()) {
            stack_.pop_back();
            return true;
        }
        // Advanced before the value is read. If the value is a nested object, this class is not
        // looked at again until that object is done, and must then go on with the following
        // member.
        std::uint32_t slot = f.next++;
        Member& m = c.members[slot];
        // Primitive values follow directly, without a record code in front; any other member
        // starts with one.
        if (m.type.binary == BinaryType::Primitive) return ReadPrimitive(m.type.primitive, m.value);
        // Goes round again only after a library record, which may stand in front of the class that
        // uses it.
        for (;;) {
            std::size_t at = r_.Offset();
            std::uint8_t code = 0;
            if (!r_.U8(code)) return Truncated("a member value");
            auto kind = static_cast<RecordType>(code);
            if (kind == RecordType::ObjectNull) return true;  // members start as Null
            if (kind == RecordType::MemberReference) {
                std::int32_t target = 0;
                if (!ReadId(target, "reference")) return false;
                // The declared type is not compared here, as the target may not have been read
                // yet; Resolve does that.
                pending_.push_back({target, at, object, slot});
                return true;
            }
            BinaryType declared = m.type.binary;
            if (kind == RecordType::BinaryObjectString && declared == BinaryType::String) {
                std::int32_t id = 0;
                std::string s;
                if (!ReadId(id, "string id") || !ReadString(s, "a string")) return false;
                // The text is stored in the member itself and the slot records where, so later
                // references can find it without a second copy being kept.
                if (!Register(id, {Kind::String, object, slot}, at)) return false;
                std::get<ClassObject>(doc_.objects[object]).members[slot].value = std::move(s);
                return true;
            }
            bool isClassRecord = kind == RecordType::ClassWithId ||
                                 kind == RecordType::ClassWithMembersAndTypes ||
                                 kind == RecordType::SystemClassWithMembersAndTypes;
            if (kind == RecordType::BinaryLibrary &&
                (declared == BinaryType::Class || declared == BinaryType::SystemClass)) {
                if (!ReadLibrary(at)) return false;
                continue;  // the class record follows
            }
            if (isClassRecord && (declared == BinaryType::Class || declared == BinaryType::SystemClass)) {
                // A copy is needed: ReadClass appends to the object table, which may move its
                // elements and leave `m` and `c` dangling. For the same reason the code below
                // looks the holder up by index again.
                std::string expected = m.type.className;
                std::uint32_t index = 0;
                if (!ReadClass(kind, at, index)) return false;
                const auto& inner = std::get<ClassObject>(doc_.objects[index]);
                // Possible already, because ReadClass has the name even though the values are
                // unread. The names alone are compared, not the libraries.
                if (inner.name != expected)
                    return Fail(at, Context(object, slot) + " is declared as " + expected + " but holds a " +
                                        inner.name);
                // The link is set while the nested object is still empty. Its index does not
                // change, so later steps can fill it in place.
                std::get<ClassObject>(doc_.objects[object]).members[slot].value = ObjectRef{index};
                return true;
            }
            if (kind == RecordType::ArraySingleString && declared == BinaryType::StringArray) {
                std::uint32_t index = 0;
                if (!ReadArray(at, index)) return false;
                std::get<ClassObject>(doc_.objects[object]).members[slot].value = ObjectRef{index};
                return true;
            }
            return Fail(at, std::string("record ") + RecordName(code) + " (" + std::to_string(code) +
                                ") cannot be the value of " + Context(object, slot) + ", declared as " +
                                BinaryTypeName(declared));
        }
    }

    // Reads the next item (or run of nulls) of the string array on top of the stack.
    bool StepArray() {
        Frame& f = stack_.back();
        std::uint32_t object = f.object;
        auto& a = std::get<StringArray>(doc_.objects[object]);
        auto length = static_cast<std::uint32_t>(a.length);
        // Relies on `next` never passing the length, which the limit on null runs below ensures.
        if (f.next == length) {
            stack_.pop_back();
            return true;
        }
        std::size_t at = r_.Offset();
        std::uint8_t code = 0;
        if (!r_.U8(code)) return Truncated("a string array");
        std::uint32_t left = length - f.next;
        switch (static_cast<RecordType>(code)) {
            case RecordType::ObjectNull:
                // Nulls only move the position and leave no item. In an array of length 5 with
                // "a", three nulls and "b", `next` goes 1, 4, 5 and the items are (0, "a") and (4,
                // "b").
                f.next += 1;
                return true;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                std::uint32_t n = 0;
                if (code == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
                    std::uint8_t b = 0;
                    if (!r_.U8(b)) return Truncated("a null run");
                    n = b;
                } else {
                    std::int32_t i = 0;
                    if (!Read(i, "a null run")) return false;
                    // Tested before the cast, which would turn a negative run into a huge positive
                    // one.
                    if (i < 0) return Fail(at, "null run of " + std::to_string(i));
                    n = static_cast<std::uint32_t>(i);
                }
                // An empty run is refused, and so is one that would step past the end: the array
                // could then miss its exact end test and never be popped.
                if (n == 0 || n > left)
                    return Fail(at, "run of " + std::to_string(n) + " nulls in a string array with " +
                                        std::to_string(left) + " places left");
                f.next += n;
                return true;
            }
            case RecordType::BinaryObjectString: {
                std::int32_t id = 0;
                std::string s;
                if (!ReadId(id, "string id") || !ReadString(s, "a string")) return false;
                // The slot counts stored items, not array positions, and the two differ once a
                // null was skipped. It is taken before the item is appended, so it is the index
                // that item is about to get.
                if (!Register(id, {Kind::String, object, static_cast<std::uint32_t>(a.items.size())}, at))
                    return false;
                a.items.emplace_back(static_cast<std::int32_t>(f.next), std::move(s));
                f.next += 1;
                return true;
            }
            case RecordType::MemberReference: {
                std::int32_t target = 0;
                if (!ReadId(target, "reference")) return false;
                pending_.push_back({target, at, object, static_cast<std::uint32_t>(a.items.size())});
                // An empty text holds the place, which keeps the items in ascending order; Resolve
                // writes the real text into it.
                a.items.emplace_back(static_cast<std::int32_t>(f.next), std::string());
                f.next += 1;
                return true;
            }
            default:
                return Fail(at, std::string("record ") + RecordName(code) + " (" + std::to_string(code) +
                                    ") cannot be an item of a string array");
        }
    }

    // `object` must be the index of a class; std::get throws for an array.
    std::string Context(std::uint32_t object, std::uint32_t slot) const {
        const auto& c = std::get<ClassObject>(doc_.objects[object]);
        return "member " + c.members[slot].name + " of " + c.name;
    }

    // Finds the text in the place its slot names: the top-level list, an array item or a class
    // member. It is valid only for slots of kind String, which are registered just for records
    // that carry the text themselves.
    const std::string& StringAt(const Slot& s) const {
        if (s.index == kTopLevel) return strings_[s.sub];
        if (const auto* a = std::get_if<StringArray>(&doc_.objects[s.index])) return a->items[s.sub].second;
        return std::get<std::string>(std::get<ClassObject>(doc_.objects[s.index]).members[s.sub].value);
    }

    // A reference copies its string; without a budget a few bytes of references could expand a long
    // string into gigabytes.
    bool Spend(const std::string& s, std::size_t at) {
        // Compared before subtracting, so the unsigned budget cannot wrap. With 225,536 bytes, a
        // string of 5,000 can be repeated 45 times, leaving 536, and the 46th reference fails.
        if (s.size() > copyBudget_)
            return Fail(at, "references repeat strings beyond what a save file holds");
        copyBudget_ -= s.size();
        return true;
    }

    // A string id always belongs to a record with its own text, never to another reference. So
    // there are no chains to follow, and the order of the pending entries does not matter.
    bool Resolve() {
        for (const PendingRef& p : pending_) {
            const Slot* found = ids_.Get(p.target);
            if (!found)
                return Fail(p.offset,
                            "reference to id " + std::to_string(p.target) + ", which is not in the stream");
            Slot target = *found;
            if (auto* a = std::get_if<StringArray>(&doc_.objects[p.object])) {
                if (target.kind != Kind::String)
                    return Fail(p.offset, "string array item refers to id " + std::to_string(p.target) +
                                              ", which is not a string");
                // The text stays in place during the copy, because Resolve changes values but does
                // not grow the object table or an item list.
                const std::string& text = StringAt(target);
                if (!Spend(text, p.offset)) return false;
                a->items[p.slot].second = text;
                continue;
            }
            auto& c = std::get<ClassObject>(doc_.objects[p.object]);
            Member& m = c.members[p.slot];
            switch (m.type.binary) {
                case BinaryType::String: {
                    if (target.kind != Kind::String)
                        return Fail(p.offset, Context(p.object, p.slot) + " refers to id " +
                                                  std::to_string(p.target) + ", which is not a string");
                    const std::string& text = StringAt(target);
                    if (!Spend(text, p.offset)) return false;
                    m.value = text;
                    break;
                }
                case BinaryType::StringArray:
                    if (target.kind != Kind::Array)
                        return Fail(p.offset, Context(p.object, p.slot) + " refers to id " +
                                                  std::to_string(p.target) + ", which is not a string array");
                    // Arrays and classes are linked by index and not copied, so two members can
                    // share one object and nothing is taken from the copy budget.
                    m.value = ObjectRef{target.index};
                    break;
                // Covers Class and SystemClass, the only types left: StepClass reads primitives
                // directly and never notes them as pending.
                default: {
                    if (target.kind != Kind::Class)
                        return Fail(p.offset, Context(p.object, p.slot) + " refers to id " +
                                                  std::to_string(p.target) + ", which is not a class");
                    const auto& inner = std::get<ClassObject>(doc_.objects[target.index]);
                    // The same name test that StepClass makes for nested classes, so a reference
                    // cannot bring in a class that would be refused inline.
                    if (inner.name != m.type.className)
                        return Fail(p.offset, Context(p.object, p.slot) + " is declared as " +
                                                  m.type.className + " but refers to a " + inner.name);
                    m.value = ObjectRef{target.index};
                    break;
                }
            }
        }
        return true;
    }

    bool CheckRoot() {
        const Slot* root = ids_.Get(rootId_);
        // The offset is 1 because the root id directly follows the header's code byte.
        if (!root || root->kind != Kind::Class)
            return Fail(1, "root id " + std::to_string(rootId_) + " names no class in the stream");
        doc_.root = root->index;
        const auto& c = std::get<ClassObject>(doc_.objects[doc_.root]);
        // An empty expected name accepts any class as the root.
        if (!options_.rootClass.empty() && c.name != options_.rootClass)
            return Fail(offsets_[doc_.root],
                        "root object is a " + c.name + ", expected a " + std::string(options_.rootClass));
        return true;
    }

    ByteReader r_;
    // Kept by reference, so the caller's options must live until Run has returned.
    const ReadOptions& options_;
    Document doc_;
    ReadError error_;
    std::int32_t rootId_ = 0;
    // Holds the id of each object, string and library read so far, and where to find it.
    detail::FlatIdMap<std::int32_t, Slot> ids_;
    // Holds only classes whose record carried a full description; ClassWithId looks here and not
    // in ids_.
    detail::FlatIdMap<std::int32_t, std::uint32_t> metaById_;
    std::unordered_set<std::string_view>
        memberNames_;  // of the class being described  // id of a described class -> its object
    // Texts of top-level string records, which reach the document only when a reference copies
    // them.
    std::vector<std::string> strings_;
    std::vector<std::string> libraries_;
    std::vector<std::size_t> offsets_;  // where each object's record starts
    std::vector<PendingRef> pending_;
    std::vector<Frame> stack_;
    std::size_t copyBudget_ = 0;
};

}  // namespace

// Makes a new reader for each call, so nothing carries over from one stream to the next.
ReadResult ReadDocument(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    return StreamReader(bytes, options).Run();
}

}  // namespace engine::nrbf
