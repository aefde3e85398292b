/*
 * Turns a Document into the byte stream of .NET's binary serialization format. Writer keeps
 * working tables in Scratch, and each write builds a StreamWriter over them that resets them
 * first. Run starts at the root and works through a queue: writing a class gives an id to each
 * object it references and queues the newly met ones, so nesting costs no recursion and objects
 * the root can't reach are not written. Objects, strings and libraries draw ids from one counter,
 * so the order of lookups decides the bytes; moving a lookup changes the output even if the stream
 * stays readable.
 */
#include "platform/serial/nrbf_writer.hpp"

#include <string_view>

#include "platform/serial/detail/byte_writer.hpp"
#include "platform/serial/detail/flat_id_map.hpp"
#include "platform/serial/detail/record_codes.hpp"

namespace engine::nrbf {
namespace {

using detail::ByteWriter;
using detail::RecordType;

}  // namespace

// Tables kept between writes so that their storage can be reused. The string views and class
// pointers in them refer to the document being written, so they mean nothing once that write is
// over, and StreamWriter's constructor empties them before the next. Two writes must not share one
// Scratch at the same time.
struct Writer::Scratch {
    std::vector<std::int32_t> objectIds;  // 0 = not met yet
    detail::FlatIdMap<std::string_view, std::int32_t> stringIds;
    std::vector<std::pair<std::string_view, std::int32_t>> libraryIds;
    // A linear search over this list finds earlier descriptions, so its cost grows with the number
    // of distinct classes, not of objects.
    std::vector<std::pair<const ClassObject*, std::int32_t>> described;  // first object of each class
    // Document indices in the order their records are written. Entries stay after being written;
    // Run only moves its position forward.
    std::vector<std::uint32_t> queue;
};

namespace {

// Mirrors the id bookkeeping of .NET's ObjectWriter, including its quirks, so the bytes match.
class StreamWriter {
public:
    StreamWriter(const Document& doc, std::vector<std::uint8_t>& out, Writer::Scratch& scratch)
        : doc_(doc),
          w_(out),
          objectIds_(scratch.objectIds),
          stringIds_(scratch.stringIds),
          libraryIds_(scratch.libraryIds),
          described_(scratch.described),
          queue_(scratch.queue) {
        // Resized per document because it is indexed by object position; the zeros make each
        // object count as unmet.
        objectIds_.assign(doc.objects.size(), 0);
        stringIds_.Clear();
        libraryIds_.clear();
        described_.clear();
        queue_.clear();
    }

    WriteResult Run() {
        // Checked before any byte is written, and it also covers an empty document, where every
        // root index is out of range.
        if (doc_.root >= doc_.objects.size() || !std::holds_alternative<ClassObject>(doc_.objects[doc_.root]))
            return Fail("the root is not a class");
        // The header holds the root's id, so the id is taken before anything is written. As the
        // first lookup it gets 1.
        std::int32_t rootId = LookupObject(doc_.root).id;
        queue_.push_back(doc_.root);
        w_.U8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
        w_.I32(rootId);
        w_.I32(-1);  // header id
        w_.I32(1);   // major version
        w_.I32(0);   // minor version
        // Goes by index because WriteClass appends to the queue while this loop runs, which could
        // invalidate iterators. A failure ends the loop, but the end record is still written, so
        // the caller must look at the result and not at the output to know whether the stream is
        // usable.
        for (std::size_t next = 0; next < queue_.size() && result_.ok; ++next) {
            std::uint32_t index = queue_[next];
            if (const auto* c = std::get_if<ClassObject>(&doc_.objects[index]))
                WriteClass(*c, objectIds_[index]);
            else
                WriteArray(std::get<StringArray>(doc_.objects[index]), objectIds_[index]);
        }
        w_.U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
        return result_;
    }

private:
    struct Lookup {
        std::int32_t id;
        bool isNew;
    };
    enum class Key { None, Object, String, Library };

    // Every lookup that is not a repeat of the previous one advances the counter, new or not.
    template <class Known>
    Lookup Advance(Key kind, std::string_view text, std::uint32_t index, Known& known) {
        // Only an immediate repeat is free. If the counter is at 3, the strings "a", "b", "a",
        // "a", "c" get 3, 4, 3, 3, 6: the third lookup uses up 5 although "a" keeps its id, and
        // the fourth matches the previous key and uses nothing. The kind is compared too, since
        // object 0 and the empty string have the same text and index. A repeat is never new, so
        // nothing is queued or spelled out twice.
        if (prevKind_ == kind && prevText_ == text && prevIndex_ == index) return {prevId_, false};
        std::int32_t candidate = counter_++;
        Lookup r = known(candidate);
        prevKind_ = kind;
        prevText_ = text;
        prevIndex_ = index;
        prevId_ = r.id;
        return r;
    }

    Lookup LookupObject(std::uint32_t index) {
        auto known = [&](std::int32_t candidate) -> Lookup {
            // The candidate is dropped here, but the counter has already moved past it.
            if (objectIds_[index] != 0) return {objectIds_[index], false};
            objectIds_[index] = candidate;
            return {candidate, true};
        };
        return Advance(Key::Object, {}, index, known);
    }

    Lookup LookupString(std::string_view s) {
        auto known = [&](std::int32_t candidate) -> Lookup {
            // Strings are matched by content, so equal strings held by different objects share one
            // id.
            auto [id, inserted] = stringIds_.TryEmplace(s, candidate);
            return {*id, inserted};
        };
        return Advance(Key::String, s, 0, known);
    }

    // Gives 0 for a library not yet written, which can't clash with a real id because those start
    // at 1. It leaves the counter and the previous key alone.
    std::int32_t KnownLibrary(std::string_view library) const {
        for (const auto& [name, id] : libraryIds_)
            if (name == library) return id;
        return 0;
    }

    // Writes the library record on first use and returns its id. A known library returns before
    // Advance, so unlike objects and strings its repeats use up no ids.
    std::int32_t LibraryId(const std::string& library) {
        if (std::int32_t id = KnownLibrary(library)) return id;
        auto known = [&](std::int32_t candidate) -> Lookup {
            libraryIds_.emplace_back(library, candidate);
            return {candidate, true};
        };
        std::int32_t id = Advance(Key::Library, library, 0, known).id;
        w_.U8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
        w_.I32(id);
        w_.String(library);
        return id;
    }

    void WriteClass(const ClassObject& c, std::int32_t id) {
        // Library records have to come out before the class record starts, since the class refers
        // to them by id and they can't sit inside it. The class's own library goes first, then
        // those of its members in order, which also fixes their ids.
        std::int32_t libraryId = c.library.empty() ? 0 : LibraryId(c.library);
        for (const Member& m : c.members)
            if (m.type.binary == BinaryType::Class) LibraryId(m.type.library);
        // A class is described once; objects of the same class and members then refer to it.
        std::int32_t metadataId = 0;
        // At most one entry can match, because a class is added only when no match was found.
        for (const auto& [described, firstId] : described_)
            if (SameMetadata(*described, c)) metadataId = firstId;
        if (metadataId != 0) {
            w_.U8(static_cast<std::uint8_t>(RecordType::ClassWithId));
            w_.I32(id);
            w_.I32(metadataId);
        } else {
            described_.emplace_back(&c, id);
            w_.U8(static_cast<std::uint8_t>(c.library.empty() ? RecordType::SystemClassWithMembersAndTypes
                                                              : RecordType::ClassWithMembersAndTypes));
            w_.I32(id);
            w_.String(c.name);
            w_.I32(static_cast<std::int32_t>(c.members.size()));
            // Names, kinds and extra type details form three separate runs, not one group per
            // member, so these loops can't be merged.
            for (const Member& m : c.members) w_.String(m.name);
            for (const Member& m : c.members) w_.U8(static_cast<std::uint8_t>(m.type.binary));
            for (const Member& m : c.members) WriteTypeInfo(m.type);
            if (!c.library.empty()) w_.I32(libraryId);
        }
        // Values follow in member order in both forms. After a ClassWithId record only that order
        // tells which value belongs to which member.
        for (const Member& m : c.members) WriteMemberValue(c, m);
    }

    // Compares members by position as well as by name and type: the same members in another order
    // need their own description, or values would be read into the wrong members.
    static bool SameMetadata(const ClassObject& a, const ClassObject& b) {
        if (a.name != b.name || a.library != b.library || a.members.size() != b.members.size()) return false;
        for (std::size_t i = 0; i < a.members.size(); ++i)
            if (a.members[i].name != b.members[i].name || !(a.members[i].type == b.members[i].type))
                return false;
        return true;
    }

    // Writes what the kind byte leaves open; strings and string arrays need nothing more. The
    // library is only looked up here, since WriteClass has already written it and a new record
    // would land inside the class record.
    void WriteTypeInfo(const MemberType& t) {
        switch (t.binary) {
            case BinaryType::Primitive:
                w_.U8(static_cast<std::uint8_t>(t.primitive));
                break;
            case BinaryType::SystemClass:
                w_.String(t.className);
                break;
            case BinaryType::Class:
                w_.String(t.className);
                w_.I32(KnownLibrary(t.library));
                break;
            case BinaryType::String:
            case BinaryType::StringArray:
                break;
        }
    }

    void WriteMemberValue(const ClassObject& c, const Member& m) {
        // Primitives go out as bare bytes with no record code, so a reader needs the declared type
        // to know their size.
        if (m.type.binary == BinaryType::Primitive) {
            if (!WritePrimitive(m.type.primitive, m.value))
                Fail("member " + c.name + "." + m.name + " holds a value that is not a " +
                     PrimitiveTypeName(m.type.primitive));
            return;
        }
        // Null is accepted for any non-primitive member and uses up no id.
        if (std::holds_alternative<Null>(m.value)) {
            w_.U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
        } else if (const auto* s = std::get_if<std::string>(&m.value)) {
            if (m.type.binary != BinaryType::String)
                return (void)Fail("member " + c.name + "." + m.name + " is not a string");
            WriteString(*s);
        } else if (const auto* ref = std::get_if<ObjectRef>(&m.value)) {
            if (ref->index >= doc_.objects.size())
                return (void)Fail("member " + c.name + "." + m.name + " points nowhere");
            bool isArray = std::holds_alternative<StringArray>(doc_.objects[ref->index]);
            if (isArray != (m.type.binary == BinaryType::StringArray))
                return (void)Fail("member " + c.name + "." + m.name + " points at the wrong kind of object");
            // Only a reference is written here; the object itself follows later from the queue.
            // Queuing only new objects writes each one once and lets cycles end.
            Lookup l = LookupObject(ref->index);
            if (l.isNew) queue_.push_back(ref->index);
            w_.U8(static_cast<std::uint8_t>(RecordType::MemberReference));
            w_.I32(l.id);
        } else {
            Fail("member " + c.name + "." + m.name + " holds a primitive but is declared as " +
                 BinaryTypeName(m.type.binary));
        }
    }

    void WriteString(const std::string& s) {
        Lookup l = LookupString(s);
        if (l.isNew) {
            w_.U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
            w_.I32(l.id);
            w_.String(s);
        } else {
            w_.U8(static_cast<std::uint8_t>(RecordType::MemberReference));
            w_.I32(l.id);
        }
    }

    // Picks the shortest form for a run of nulls: 1 takes one byte, 2 to 255 take two, and 256 or
    // more take five. Zero writes nothing, which WriteArray relies on for neighbouring items.
    void WriteNulls(std::int32_t n) {
        if (n == 1) {
            w_.U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
        } else if (n > 1 && n < 256) {
            w_.U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
            w_.U8(static_cast<std::uint8_t>(n));
        } else if (n >= 256) {
            w_.U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
            w_.I32(n);
        }
    }

    // Items are sparse, and the gaps become runs of nulls. With length 10 and items at 2 and 3 it
    // writes 2 nulls, a string, no nulls, a string, then 6 nulls.
    void WriteArray(const StringArray& a, std::int32_t id) {
        w_.U8(static_cast<std::uint8_t>(RecordType::ArraySingleString));
        w_.I32(id);
        w_.I32(a.length);
        std::int32_t next = 0;
        for (const auto& [index, value] : a.items) {
            // Indices must strictly rise, so a duplicate fails too: after item 3, next is 4 and
            // another 3 is below it.
            if (index < next || index >= a.length)
                return (void)Fail("string array items out of order or range");
            WriteNulls(index - next);
            WriteString(value);
            next = index + 1;
        }
        WriteNulls(a.length - next);
    }

    // Returns false, with nothing written, when the value's type differs from the declared one;
    // WriteMemberValue turns that into the error message.
    bool WritePrimitive(PrimitiveType t, const Value& v) {
        switch (t) {
            case PrimitiveType::Boolean:
                return Put<bool>(v, [&](bool b) { w_.U8(b ? 1 : 0); });
            case PrimitiveType::Byte:
                return Put<std::uint8_t>(v, [&](auto x) { w_.Fixed(x); });
            case PrimitiveType::SByte:
                return Put<std::int8_t>(v, [&](auto x) { w_.Fixed(x); });
            case PrimitiveType::Int16:
                return Put<std::int16_t>(v, [&](auto x) { w_.Fixed(x); });
            case PrimitiveType::UInt16:
                return Put<std::uint16_t>(v, [&](auto x) { w_.Fixed(x); });
            case PrimitiveType::Int32:
                return Put<std::int32_t>(v, [&](auto x) { w_.Fixed(x); });
            case PrimitiveType::UInt32:
                return Put<std::uint32_t>(v, [&](auto x) { w_.Fixed(x); });
            case PrimitiveType::Int64:
                return Put<std::int64_t>(v, [&](auto x) { w_.Fixed(x); });
            case PrimitiveType::UInt64:
                return Put<std::uint64_t>(v, [&](auto x) { w_.Fixed(x); });
            case PrimitiveType::Single:
                return Put<float>(v, [&](auto x) { w_.Fixed(x); });
            case PrimitiveType::Double:
                return Put<double>(v, [&](auto x) { w_.Fixed(x); });
            case PrimitiveType::TimeSpan:
                return Put<TimeSpan>(v, [&](auto x) { w_.Fixed(x.ticks); });
            case PrimitiveType::DateTime:
                return Put<DateTime>(v, [&](auto x) { w_.Fixed(x.bits); });
            case PrimitiveType::Decimal:
                return Put<Decimal>(v, [&](const auto& x) { w_.String(x.text); });
            case PrimitiveType::Char:
                return Put<Char>(v, [&](auto x) { WriteUtf8(x.code); });
        }
        return false;
    }

    // The stored type must match exactly, with no widening: a 32-bit integer in an Int64 member is
    // refused, which keeps the byte count equal to what the declared type promises.
    template <class T, class F>
    static bool Put(const Value& v, F&& f) {
        const T* p = std::get_if<T>(&v);
        if (!p) return false;
        f(*p);
        return true;
    }

    // Writes the character with no length before it, as the first byte shows how many follow. For
    // example 0x20AC becomes E2 82 AC.
    void WriteUtf8(char32_t c) {
        if (c < 0x80) {
            w_.U8(static_cast<std::uint8_t>(c));
        } else if (c < 0x800) {
            w_.U8(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
            w_.U8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        } else {
            w_.U8(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
            w_.U8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            w_.U8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        }
    }

    // Keeps the first message. Run checks the result only between objects, so the rest of the
    // failing object is still visited and may fail again.
    WriteResult Fail(std::string what) {
        if (result_.ok) result_ = {false, std::move(what)};
        return result_;
    }

    const Document& doc_;
    ByteWriter w_;
    std::vector<std::int32_t>& objectIds_;
    detail::FlatIdMap<std::string_view, std::int32_t>& stringIds_;
    std::vector<std::pair<std::string_view, std::int32_t>>& libraryIds_;
    std::vector<std::pair<const ClassObject*, std::int32_t>>& described_;
    std::vector<std::uint32_t>& queue_;
    // Starts at 1 because 0 stands for an unmet object, an unknown library and a class not yet
    // described.
    std::int32_t counter_ = 1;
    // None matches no real lookup. Without it, a root at index 0 would equal the initial empty key
    // and get id 0.
    Key prevKind_ = Key::None;
    std::string_view prevText_;
    std::uint32_t prevIndex_ = 0;
    std::int32_t prevId_ = 0;
    WriteResult result_;
};

}  // namespace

// Scratch is a complete type only in this file, so the members that create or destroy it are
// defined here.
Writer::Writer() : scratch_(std::make_unique<Scratch>()) {}
Writer::~Writer() = default;
// Moving hands over the scratch, so a moved-from Writer must be assigned a new one before Write,
// which dereferences it.
Writer::Writer(Writer&&) noexcept = default;
Writer& Writer::operator=(Writer&&) noexcept = default;

// The document must stay unchanged during the call, since the tables hold views and pointers into
// it. Ids start again at 1 each time, so earlier writes don't affect the numbering.
WriteResult Writer::Write(const Document& doc, std::vector<std::uint8_t>& out) {
    return StreamWriter(doc, out, *scratch_).Run();
}

// Builds new tables on each call; keep a Writer instead when writing many documents.
WriteResult WriteDocument(const Document& doc, std::vector<std::uint8_t>& out) {
    return Writer().Write(doc, out);
}

}  // namespace engine::nrbf
