/*
 * Tests the reader and writer of .NET's binary serialisation format, entirely in memory. Good
 * documents are written and then read back or compared with known bytes. Broken or unusual streams
 * are built by hand, record by record, with a small builder whose calls append bytes in the order
 * they are made and check nothing, and the reader must refuse the bad ones with the expected
 * reason. The last tests hold the reader to its limits on nesting, on copied text and on which
 * classes it accepts.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/serial/nrbf_reader.hpp"
#include "platform/serial/nrbf_writer.hpp"

using namespace engine::nrbf;

namespace {

// Two digits make one byte, so "FF" gives 255. A single digit left at the end is ignored, and a
// pair that does not start with a hex digit makes stoi throw.
std::vector<std::uint8_t> FromHex(std::string_view hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Hand-assembles streams, good or broken, record by record.
struct Bytes {
    std::vector<std::uint8_t> b;
    Bytes& U8(int v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // The bytes go in as they lie in memory, which on a little-endian machine is the order the
    // format uses.
    Bytes& I32(std::int32_t v) {
        std::uint8_t raw[4];
        std::memcpy(raw, &v, 4);
        b.insert(b.end(), raw, raw + 4);
        return *this;
    }
    Bytes& Str(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // The length in bytes goes first, seven bits at a time with the lowest first, and a set
        // top bit says that another byte follows. For 60000 that gives E0, D4, 03. A length below
        // 128 skips the loop and takes one byte.
        for (; n >= 0x80; n >>= 7) U8(static_cast<int>((n & 0x7F) | 0x80));
        U8(static_cast<int>(n));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Record 0, then the root id, -1, and version 1 and 0. Streams that need another version write
    // these fields by hand.
    Bytes& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Bytes& Library(std::int32_t id, std::string_view name = "Lib") { return U8(12).I32(id).Str(name); }
    // ClassWithMembersAndTypes whose members are all strings.
    Bytes& StringClass(std::int32_t id, std::string_view name, std::vector<std::string_view> members,
                       std::int32_t lib = 2) {
        // Writes only the description of the class. The values of its members come next in the
        // stream, so the caller appends one record for each member.
        U8(5).I32(id).Str(name).I32(static_cast<std::int32_t>(members.size()));
        for (auto m : members) Str(m);
        // The types form a block of their own after all the names. Type 1, a string, carries no
        // further details.
        for (std::size_t i = 0; i < members.size(); ++i) U8(1);
        return I32(lib);
    }
    Bytes& String(std::int32_t id, std::string_view s) { return U8(6).I32(id).Str(s); }
    // May come before the object it names, because the reader looks the id up later.
    Bytes& Ref(std::int32_t id) { return U8(9).I32(id); }
    Bytes& End() { return U8(11); }
};

ReadResult Read(const std::vector<std::uint8_t>& bytes, std::string_view root = {}) {
    ReadOptions o;
    o.rootClass = root;
    return ReadDocument(bytes, o);
}

// A document that uses every value kind the reader knows.
Document EveryKind() {
    Document doc;
    ClassObject root{"Everything", "Lib, Version=1.0.0.0", {}};
    // Builds a member whose declared type and value are given separately, so the caller must keep
    // the two in step.
    auto prim = [](std::string name, PrimitiveType t, Value v) {
        return Member{std::move(name), {BinaryType::Primitive, t, {}, {}}, std::move(v)};
    };
    // Many values sit at an edge: negatives, the largest UInt16, unsigned numbers too big for
    // their signed type, and a DateTime with its top bit set. The decimal is held as text, so its
    // trailing zero must survive.
    root.members = {
        prim("b", PrimitiveType::Boolean, true),
        prim("u8", PrimitiveType::Byte, std::uint8_t{200}),
        prim("c", PrimitiveType::Char, Char{U'\u00e9'}),
        prim("m", PrimitiveType::Decimal, Decimal{"-12.50"}),
        prim("d", PrimitiveType::Double, -0.1),
        prim("i16", PrimitiveType::Int16, std::int16_t{-300}),
        prim("i32", PrimitiveType::Int32, std::int32_t{-70000}),
        prim("i64", PrimitiveType::Int64, std::int64_t{-8584866275964775808}),
        prim("i8", PrimitiveType::SByte, std::int8_t{-5}),
        prim("f", PrimitiveType::Single, 1.5f),
        prim("ts", PrimitiveType::TimeSpan, TimeSpan{-10}),
        prim("dt", PrimitiveType::DateTime, DateTime{static_cast<std::int64_t>(0x8000000000000001ull)}),
        prim("u16", PrimitiveType::UInt16, std::uint16_t{65535}),
        prim("u32", PrimitiveType::UInt32, std::uint32_t{4000000000u}),
        prim("u64", PrimitiveType::UInt64, std::uint64_t{18000000000000000000ull}),
        StringMember("s", "h\u00e9llo"),
        NullStringMember("none"),
        StringMember("again", "h\u00e9llo"),
        SystemClassMember("inner", "Inner", ObjectRef{1}),
    };
    // References are positions in doc.objects: 1 is this class and 2 the array below it.
    ClassObject inner{"Inner", "", {{"arr", {BinaryType::StringArray, {}, {}, {}}, ObjectRef{2}}}};
    // Only filled places are listed, by position; the rest are null. Places 4 to 598 make a gap of
    // 595 nulls, more than a one-byte run count can hold. The repeated texts make the writer meet
    // strings it has already written.
    StringArray arr{600, {{0, "a"}, {2, "h\u00e9llo"}, {3, "a"}, {599, "z"}}};
    doc.objects = {root, inner, arr};
    return doc;
}

// A failed ASSERT leaves only this helper, not the calling test. The size checks come before the
// loops, because the loops index both documents with the first one's sizes.
void ExpectSameDocument(const Document& a, const Document& b) {
    ASSERT_EQ(a.objects.size(), b.objects.size());
    for (std::size_t i = 0; i < a.objects.size(); ++i) {
        if (const auto* ca = std::get_if<ClassObject>(&a.objects[i])) {
            const auto* cb = std::get_if<ClassObject>(&b.objects[i]);
            ASSERT_NE(cb, nullptr);
            EXPECT_EQ(ca->name, cb->name);
            EXPECT_EQ(ca->library, cb->library);
            ASSERT_EQ(ca->members.size(), cb->members.size());
            for (std::size_t m = 0; m < ca->members.size(); ++m) {
                EXPECT_EQ(ca->members[m].name, cb->members[m].name);
                // The declared type is compared as well, since a value could survive while its
                // type changed.
                EXPECT_EQ(ca->members[m].type, cb->members[m].type) << ca->members[m].name;
                EXPECT_TRUE(ca->members[m].value == cb->members[m].value) << ca->members[m].name;
            }
        } else {
            const auto& sa = std::get<StringArray>(a.objects[i]);
            const auto* sb = std::get_if<StringArray>(&b.objects[i]);
            ASSERT_NE(sb, nullptr);
            EXPECT_EQ(sa.length, sb->length);
            // Items carry their positions, so this also catches a string that moved to another
            // place.
            EXPECT_EQ(sa.items, sb->items);
        }
    }
}

TEST(Nrbf, EveryValueKindRoundTrips) {
    Document doc = EveryKind();
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(WriteDocument(doc, bytes).ok);
    ReadResult r = Read(bytes, "Everything");
    ASSERT_TRUE(r.document) << r.error.Text();
    ExpectSameDocument(doc, *r.document);
}

TEST(Nrbf, WriterNumbersIdsAsBinaryFormatterDoes) {
    // BinaryFormatter's bytes for { S = "p", T = null, L = ["p", "r"] }: looking "p" up again from the
    // list advances the id counter, so "r" gets id 7, not 6.
    const auto expected = FromHex(
        "0001000000FFFFFFFF01000000000000000C020000003A4C69622C2056657273696F6E3D302E302E302E302C2043756C7475"
        "72653D6E65757472616C2C205075626C69634B6579546F6B656E3D6E756C6C050100000001410300000001530154014C0101"
        "037F53797374656D2E436F6C6C656374696F6E732E47656E657269632E4C69737460315B5B53797374656D2E537472696E67"
        "2C206D73636F726C69622C2056657273696F6E3D342E302E302E302C2043756C747572653D6E65757472616C2C205075626C"
        "69634B6579546F6B656E3D623737613563353631393334653038395D5D02000000060300000001700A090400000004040000"
        "007F53797374656D2E436F6C6C656374696F6E732E47656E657269632E4C69737460315B5B53797374656D2E537472696E67"
        "2C206D73636F726C69622C2056657273696F6E3D342E302E302E302C2043756C747572653D6E65757472616C2C205075626C"
        "69634B6579546F6B656E3D623737613563353631393334653038395D5D03000000065F6974656D73055F73697A65085F7665"
        "7273696F6E0600000808090500000002000000020000001105000000040000000903000000060700000001720D020B");
    Document doc;
    // The same name has to appear in the type of member L and in the list object itself.
    std::string list(kStringListClassName);
    // L points to object 1, and its _items to object 2. The array has four places and two strings,
    // so the last two are null.
    doc.objects = {
        ClassObject{
            "A",
            "Lib, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
            {StringMember("S", "p"), NullStringMember("T"), SystemClassMember("L", list, ObjectRef{1})}},
        ClassObject{list,
                    "",
                    {{"_items", {BinaryType::StringArray, {}, {}, {}}, ObjectRef{2}},
                     Int32Member("_size", 2),
                     Int32Member("_version", 2)}},
        StringArray{4, {{0, "p"}, {1, "r"}}},
    };
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(WriteDocument(doc, bytes).ok);
    EXPECT_EQ(bytes, expected);
}

TEST(Nrbf, ReaderTakesAnyLibraryOrderAndInlineObjects) {
    // Library declared late, an inline nested class (BinaryLibrary just before it), a forward reference
    // to a string written at the top level, and an array declared far longer than its bytes.
    Bytes s;
    s.Header()
        .Library(2, "Other, Version=9.9.9.9")
        .U8(5)
        .I32(1)
        .Str("Root")
        .I32(3)
        .Str("inner")
        .Str("text")
        .Str("arr");
    // Types 4, 1 and 6 stand for a class, a string and a string array. Only the class has details,
    // its name and library, so the first 2 belongs to Inner and the second to Root.
    s.U8(4).U8(1).U8(6).Str("Inner").I32(2).I32(2);                 // member types, class info, library id
    // The member type promised library 2 for Inner, but the object names library 3, and the
    // object's own library is the one the document keeps.
    s.Library(3, "Third").U8(5).I32(4).Str("Inner").I32(0).I32(3);  // inline class, no members
    s.Ref(10);                                                      // text: forward reference
    // One record covers all 2147483647 nulls. A reader that stored each of them would run out of
    // memory, so the document must keep the length and an empty item list.
    s.U8(17).I32(5).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF);         // arr: inline, all nulls
    // Comes after the reference to id 10, so that member can get its text only once this record
    // has been read.
    s.String(10, "later").End();
    ReadResult r = Read(s.b, "Root");
    ASSERT_TRUE(r.document) << r.error.Text();
    const Document& doc = *r.document;
    const ClassObject& root = doc.Root();
    EXPECT_EQ(root.library, "Other, Version=9.9.9.9");
    ASSERT_NE(doc.ClassAt(root.Find("inner")->value), nullptr);
    EXPECT_EQ(doc.ClassAt(root.Find("inner")->value)->library, "Third");
    EXPECT_EQ(std::get<std::string>(root.Find("text")->value), "later");
    EXPECT_EQ(doc.ArrayAt(root.Find("arr")->value)->length, 0x7FFFFFFF);
    EXPECT_TRUE(doc.ArrayAt(root.Find("arr")->value)->items.empty());
}

struct BadStream {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* error;  // a piece of the expected error text
};

std::vector<BadStream> BadStreams() {
    // Ends just where the value of member a is due, so whatever a case appends is read as that
    // value. The lambda returns a copy, since the builder's calls hand back a reference to a
    // temporary.
    auto root = [] { return Bytes().Header().Library(2).StringClass(1, "Root", {"a"}); };
    std::vector<BadStream> cases;
    cases.push_back({"empty", {}, "stream ends inside the header"});
    cases.push_back({"no header", Bytes().U8(12).I32(2).Str("x").b, "stream starts with BinaryLibrary"});
    // Written by hand because Header always gives version 1.0.
    cases.push_back({"version 2.0", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).b, "format version 2.0"});
    cases.push_back({"root id 0", Bytes().Header(0).b, "root id 0 is not a positive id"});
    cases.push_back(
        {"BinaryArray record", Bytes().Header().U8(7).b, "record BinaryArray (7) is not expected"});
    cases.push_back(
        {"MethodCall record", Bytes().Header().U8(21).b, "record MethodCall (21) is not expected"});
    cases.push_back({"unknown record", Bytes().Header().U8(200).b, "record unknown (200)"});
    cases.push_back({"primitive-typed member value", root().U8(8).U8(8).I32(1).b,
                     "MemberPrimitiveTyped (8) cannot be the value of member a"});
    // A run of nulls may fill places in an array, but a class member takes exactly one value.
    cases.push_back(
        {"null run in a class", root().U8(13).U8(2).b, "ObjectNullMultiple256 (13) cannot be the value"});
    cases.push_back({"no message end", root().String(3, "x").b, "no MessageEnd"});
    cases.push_back({"bytes after the end", root().String(3, "x").End().U8(0).b, "1 bytes after the end"});
    // So many names could not fit in the bytes that are left, so the count has to be refused
    // before anything is sized by it.
    cases.push_back({"huge member count",
                     Bytes().Header().Library(2).U8(5).I32(1).Str("Root").I32(0x7FFFFFFF).b,
                     "member count 2147483647 of Root is impossible"});
    cases.push_back({"negative member count", Bytes().Header().Library(2).U8(5).I32(1).Str("Root").I32(-1).b,
                     "member count -1"});
    {
        // More members than a class may have, with the bytes to back them.
        Bytes many;
        // One more than the limit. The names really follow, so the count is possible for the
        // stream's size and only the limit can refuse it.
        many.Header().Library(2).U8(5).I32(1).Str("Root").I32(1025);
        for (int i = 0; i < 1025; ++i) many.Str("m" + std::to_string(i));
        cases.push_back(
            {"member count over the cap", many.b, "member count 1025 of Root is more than the 1024"});
    }
    // Four groups of seven set bits announce 268435455 bytes, and none follow.
    cases.push_back({"huge string length",
                     Bytes().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F).b, "exceeds the"});
    // The bits add up to a length of 0, so it is the length of the prefix itself that is refused.
    cases.push_back({"six-byte length prefix",
                     Bytes().Header().U8(6).I32(1).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0).b,
                     "longer than five bytes"});
    // 28 set bits and four more from the last byte fill all 32, which reads as -1 in a signed
    // number.
    cases.push_back({"negative length",
                     Bytes().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x0F).b,
                     "negative length"});
    // C0 AF is an overlong spelling of "/", which UTF-8 forbids.
    cases.push_back({"invalid UTF-8", Bytes().Header().U8(6).I32(1).Str("\xC0\xAF").b, "not valid UTF-8"});
    // ED A0 80 would be U+D800, half of a surrogate pair and not a character by itself.
    cases.push_back(
        {"surrogate in UTF-8", Bytes().Header().U8(6).I32(1).Str("\xED\xA0\x80").b, "not valid UTF-8"});
    cases.push_back(
        {"negative array length", Bytes().Header().U8(17).I32(1).I32(-1).b, "array length -1 is negative"});
    cases.push_back({"null run past the array", Bytes().Header().U8(17).I32(1).I32(3).U8(13).U8(4).b,
                     "run of 4 nulls in a string array with 3 places left"});
    // Such a run fills no place, so it would let a stream grow without the array getting any
    // nearer to its end.
    cases.push_back(
        {"empty null run", Bytes().Header().U8(17).I32(1).I32(3).U8(13).U8(0).b, "run of 0 nulls"});
    cases.push_back({"class in a string array", Bytes().Header().U8(17).I32(1).I32(1).U8(5).b,
                     "cannot be an item of a string array"});
    cases.push_back(
        {"object id 0", Bytes().Header().U8(6).I32(0).Str("x").b, "string id 0 is not a positive id"});
    // The class already took id 1, so the string appended as its member value collides with it.
    cases.push_back({"repeated id", root().String(1, "x").End().b, "id 1 is used twice"});
    cases.push_back({"unknown library", Bytes().Header().StringClass(1, "Root", {}, 7).End().b,
                     "library id 7 names no library"});
    cases.push_back({"id of a string used as library",
                     Bytes().Header().String(2, "x").StringClass(1, "Root", {}, 2).End().b,
                     "library id 2 names no library"});
    cases.push_back({"ClassWithId before its class", Bytes().Header().U8(1).I32(1).I32(5).End().b,
                     "describes no class before it"});
    // References may point forward, so a missing target shows only when the stream is complete.
    // That is why this case and the ones about wrong targets need their End.
    cases.push_back(
        {"dangling reference", root().Ref(9).End().b, "reference to id 9, which is not in the stream"});
    cases.push_back({"string member refers to a class", root().Ref(1).End().b,
                     "member a of Root refers to id 1, which is not a string"});
    cases.push_back({"array item refers to an array", Bytes().Header().U8(17).I32(1).I32(1).Ref(1).End().b,
                     "which is not a string"});
    // Stops at the class description, so no values or end record are needed.
    cases.push_back({"duplicate member names",
                     Bytes().Header().Library(2).StringClass(1, "Root", {"a", "a"}).b,
                     "member a of Root is declared twice"});
    cases.push_back({"member of type Object",
                     Bytes().Header().Library(2).U8(5).I32(1).Str("Root").I32(1).Str("a").U8(2).I32(2).b,
                     "members of type Object are not accepted"});
    cases.push_back(
        {"primitive type String",
         Bytes().Header().Library(2).U8(5).I32(1).Str("Root").I32(1).Str("a").U8(0).U8(18).I32(2).b,
         "primitive type 18 is not a value type"});
    cases.push_back({"unknown member type",
                     Bytes().Header().Library(2).U8(5).I32(1).Str("Root").I32(1).Str("a").U8(9).I32(2).b,
                     "member type 9 is unknown"});
    cases.push_back(
        {"root names a string", Bytes().Header().String(1, "x").End().b, "root id 1 names no class"});
    // This stream is well formed; it fails only because the test asks for a root called Root.
    cases.push_back({"root of another class", Bytes().Header().Library(2).StringClass(1, "Other", {}).End().b,
                     "root object is a Other, expected a Root"});
    return cases;
}

TEST(Nrbf, MalformedStreamsFailWithOffsetAndReason) {
    for (const BadStream& c : BadStreams()) {
        // Each case is read with Root as the expected class, including those that fail long before
        // the root is looked at.
        ReadResult r = Read(c.bytes, "Root");
        EXPECT_FALSE(r.document) << c.name;
        EXPECT_NE(r.error.what.find(c.error), std::string::npos) << c.name << ": " << r.error.Text();
        // The offset may equal the size, as it must for the empty stream, where the only possible
        // offset is 0.
        EXPECT_LE(r.error.offset, c.bytes.size()) << c.name;
    }
}

TEST(Nrbf, TenThousandNestedClassesAreRefusedWithoutRecursion) {
    Bytes s;
    // A class whose single member is another Node, so each object has room for one more inside it.
    s.Header().Library(2).U8(5).I32(1).Str("Node").I32(1).Str("next").U8(4).Str("Node").I32(2).I32(2);
    // Record 1 makes a new object with the layout of object 1 and stands where the previous one's
    // member value is due. Ids 3 to 10001 add 9999 objects to the root, as id 2 is the library.
    // The innermost has no value, but the reader must stop long before it.
    for (int id = 3; id <= 10001; ++id) s.U8(1).I32(id).I32(1);  // each one inline in the previous
    s.End();
    ReadResult r = Read(s.b, "Node");
    ASSERT_FALSE(r.document);
    EXPECT_NE(r.error.what.find("nested deeper than 32"), std::string::npos) << r.error.Text();
}

TEST(Nrbf, ReferencesCannotBlowUpAString) {
    // A 60 KB string referenced 100,000 times would be 6 GB of copies.
    Bytes s;
    // The string fills the first place of the array and the references below fill the other
    // 100000. The stream stays small, about 560 KB, because a reference takes five bytes.
    s.Header().U8(17).I32(1).I32(100001).String(2, std::string(60000, 'x'));
    for (int i = 0; i < 100000; ++i) s.Ref(2);
    s.End();
    ReadOptions o;
    o.rootClass = "";
    ReadResult r = ReadDocument(s.b, o);
    ASSERT_FALSE(r.document);
    // The root id names an array here, not a class, so this error also shows that the size is
    // checked before the root.
    EXPECT_NE(r.error.what.find("beyond what a save file holds"), std::string::npos) << r.error.Text();
}

TEST(Nrbf, ClassesOutsideTheKnownSetAreRefused) {
    Bytes s;
    // Root declares its member x as a class named Evil, and the record below supplies an object of
    // it in place.
    s.Header().Library(2).U8(5).I32(1).Str("Root").I32(1).Str("x").U8(4).Str("Evil").I32(2).I32(2);
    s.StringClass(3, "Evil", {}).End();  // inline
    ReadOptions o;
    o.rootClass = "Root";
    // This filter would turn down Root as well, yet the error has to name Evil.
    o.allowClass = [](std::string_view name) { return name == "Good"; };
    ReadResult r = ReadDocument(s.b, o);
    ASSERT_FALSE(r.document);
    EXPECT_NE(r.error.what.find("class Evil is not expected"), std::string::npos) << r.error.Text();
}

}  // namespace
