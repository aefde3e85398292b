/*
 * Converts save records to and from the .NET binary serialisation format. On saving, a Build
 * function fills a document that SaveEncoder keeps between calls, and the writer turns it into
 * bytes. On loading, Decode parses the bytes and a MemberReader copies members by name into a
 * record; the Load functions then choose between that record and a fresh one and stamp the time.
 * Member names and types are spelled out once in the builder and once in the decoder, and the two
 * must agree.
 */
#include "progress/save/save_codec.hpp"

#include <algorithm>
#include <bit>
#include <climits>

#include "platform/serial/nrbf_reader.hpp"
#include "platform/text/number_text.hpp"

namespace nrbf = engine::nrbf;

namespace {

// List<T> grows its backing array to 4 on the first Add and doubles it after; an empty list shares
// the one empty array. Writing that capacity makes our bytes match a list built by Adds.
std::int32_t ListCapacity(std::size_t count) {
    if (count == 0) return 0;
    // 3 items give 4, 5 give 8 and 9 give 16, the sizes that doubling from 4 passes through.
    return static_cast<std::int32_t>(std::max<std::size_t>(4, std::bit_ceil(count)));
}

// Building documents in place: every setter assigns into storage that an earlier save left behind,
// so a reused document allocates nothing once its strings and lists have grown.
nrbf::ClassObject& ClassSlot(nrbf::Document& doc, std::size_t i) {
    // Replaces the slot only when it holds another kind of object. Otherwise the old contents
    // stay, with their storage, so the caller must overwrite every field.
    if (!std::holds_alternative<nrbf::ClassObject>(doc.objects[i])) doc.objects[i] = nrbf::ClassObject{};
    return std::get<nrbf::ClassObject>(doc.objects[i]);
}

nrbf::StringArray& ArraySlot(nrbf::Document& doc, std::size_t i) {
    if (!std::holds_alternative<nrbf::StringArray>(doc.objects[i])) doc.objects[i] = nrbf::StringArray{};
    return std::get<nrbf::StringArray>(doc.objects[i]);
}

// Members kept by the resize still hold their old names and values, so the caller must set each
// index below the count it passes.
void SetClass(nrbf::ClassObject& c, std::string_view name, std::string_view library, std::size_t members) {
    c.name.assign(name);
    c.library.assign(library);
    c.members.resize(members);
}

// Resets the whole type description, so no class name or library is left from an earlier use, but
// leaves the value alone. The returned member lets the caller assign the value in the same
// statement.
nrbf::Member& SetType(nrbf::Member& m, std::string_view name, nrbf::BinaryType binary,
                      nrbf::PrimitiveType primitive = nrbf::PrimitiveType::Int32,
                      std::string_view className = {}) {
    m.name.assign(name);
    m.type.binary = binary;
    m.type.primitive = primitive;
    m.type.className.assign(className);
    m.type.library.clear();
    return m;
}

template <class T>
void SetPrimitive(nrbf::Member& m, std::string_view name, nrbf::PrimitiveType type, T v) {
    // T selects which alternative the value holds, so it must be the C++ type that goes with the
    // primitive type: bool with Boolean, a 64-bit integer with Int64.
    SetType(m, name, nrbf::BinaryType::Primitive, type).value = v;
}

void SetString(nrbf::Member& m, std::string_view name, const std::string& v) {
    SetType(m, name, nrbf::BinaryType::String);
    // Assigning into the string already held keeps its buffer; replacing the variant's value would
    // lose it.
    if (auto* s = std::get_if<std::string>(&m.value))
        s->assign(v);
    else
        m.value = v;
}

void SetRef(nrbf::Member& m, std::string_view name, nrbf::BinaryType binary, std::string_view className,
            std::size_t target) {
    // The target is an index into the document's objects.
    SetType(m, name, binary, nrbf::PrimitiveType::Int32, className).value =
        nrbf::ObjectRef{static_cast<std::uint32_t>(target)};
}

// Writes a List<string> into objects[at] and its backing array after it, or points it at the shared
// empty array when it is empty and one exists already (.NET's empty lists share one). Returns the next
// free object index.
std::size_t SetList(nrbf::Document& doc, std::size_t at, const std::vector<std::string>& items,
                    std::optional<std::size_t>& sharedEmpty) {
    std::size_t array;
    std::size_t next = at + 1;
    // This can happen only for a list after the first empty one; the first empty list still writes
    // an array for others to share.
    if (items.empty() && sharedEmpty) {
        array = *sharedEmpty;
    } else {
        array = next++;
        nrbf::StringArray& a = ArraySlot(doc, array);
        // The length is the capacity, while items holds just the used slots: 5 strings give a
        // length of 8 and entries 0 to 4.
        a.length = ListCapacity(items.size());
        a.items.resize(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            a.items[i].first = static_cast<std::int32_t>(i);
            a.items[i].second.assign(items[i]);
        }
        // Left unset by a list with items, whose array cannot stand in for an empty one.
        if (items.empty()) sharedEmpty = array;
    }
    nrbf::ClassObject& list = ClassSlot(doc, at);
    SetClass(list, nrbf::kStringListClassName, {}, 3);
    auto count = static_cast<std::int32_t>(items.size());
    SetRef(list.members[0], "_items", nrbf::BinaryType::StringArray, {}, array);
    SetPrimitive(list.members[1], "_size", nrbf::PrimitiveType::Int32, count);
    // A .NET list raises _version by one on each Add, so a list built only by Adds has a version
    // equal to its size.
    SetPrimitive(list.members[2], "_version", nrbf::PrimitiveType::Int32, count);
    return next;
}

void BuildSaveDocument(const SaveData& data, nrbf::Document& doc) {
    using P = nrbf::PrimitiveType;
    doc.objects.resize(5);  // root, two lists, up to two arrays
    doc.root = 0;
    std::optional<std::size_t> sharedEmpty;
    std::size_t guns = 1;
    // The root is object 0, the guns list 1 and its array 2, so the skins list is 3 and its array
    // 4. When both lists are empty the skins list refers to array 2 as well, and the end is 4
    // instead of 5.
    std::size_t skins = SetList(doc, guns, data.UnlockedGunsID, sharedEmpty);
    std::size_t end = SetList(doc, skins, data.UnlockedSkinsID, sharedEmpty);
    // Drops the fifth slot when the lists share an array; otherwise an object that nothing refers
    // to would stay in the document.
    doc.objects.resize(end);
    nrbf::ClassObject& root = ClassSlot(doc, 0);
    SetClass(root, "SaveData", kSaveLibraryName, 8);
    SetPrimitive(root.members[0], "Level", P::Int32, data.Level);
    SetPrimitive(root.members[1], "Money", P::Int32, data.Money);
    SetString(root.members[2], "EquippedGunID", data.EquippedGunID);
    SetString(root.members[3], "EquippedSkinID", data.EquippedSkinID);
    SetRef(root.members[4], "UnlockedGunsID", nrbf::BinaryType::SystemClass, nrbf::kStringListClassName,
           guns);
    SetRef(root.members[5], "UnlockedSkinsID", nrbf::BinaryType::SystemClass, nrbf::kStringListClassName,
           skins);
    SetString(root.members[6], "startDate", data.startDate);
    SetString(root.members[7], "lastLaunchDate", data.lastLaunchDate);
}

// The record holds no strings or lists, so the root is the only object. The two inherited times
// come after the class's own fields; decoding finds members by name and does not depend on this
// order.
void BuildAnalyticsDocument(const AnalyticsSave& data, nrbf::Document& doc) {
    using P = nrbf::PrimitiveType;
    doc.objects.resize(1);
    doc.root = 0;
    nrbf::ClassObject& root = ClassSlot(doc, 0);
    SetClass(root, "AnalyticsSave", kSaveLibraryName, 10);
    nrbf::Member* m = root.members.data();
    SetPrimitive(m[0], "GameLauched", P::Boolean, data.GameLauched);
    SetPrimitive(m[1], "GameLauchedTime", P::Int64, data.GameLauchedTime);
    SetPrimitive(m[2], "NumSessions", P::Int32, data.NumSessions);
    SetPrimitive(m[3], "LastOnlineTime", P::Int64, data.LastOnlineTime);
    SetPrimitive(m[4], "SessionStartTime", P::Int64, data.SessionStartTime);
    SetPrimitive(m[5], "CurrentLevelStarted", P::Boolean, data.CurrentLevelStarted);
    SetPrimitive(m[6], "CurrentLevelStartTime", P::Int64, data.CurrentLevelStartTime);
    SetPrimitive(m[7], "CurrentLevelTotalPlaytime", P::Double, data.CurrentLevelTotalPlaytime);
    SetPrimitive(m[8], "LastLoadTime", P::Int64, data.LastLoadTime);
    SetPrimitive(m[9], "LastSaveTime", P::Int64, data.LastSaveTime);
}

// Reading members: each getter leaves `field` alone when the member is absent, and fails when it is
// present with another type.
class MemberReader {
public:
    // Keeps references to both arguments, so the document must outlive the reader.
    MemberReader(const nrbf::Document& doc, const nrbf::ClassObject& c) : doc_(doc), c_(c) {}

    // Empty while nothing has failed, which is how Decode and StringList test for success.
    const std::string& Error() const { return error_; }

    template <class T>
    void Primitive(const char* name, nrbf::PrimitiveType type, T& field) {
        const nrbf::Member* m = c_.Find(name);
        if (!m) return;
        const T* v = std::get_if<T>(&m->value);
        // The declared type is tested as well as the stored one, so a member declared as another
        // primitive is refused even if its value is held in the same C++ type.
        if (m->type.binary != nrbf::BinaryType::Primitive || m->type.primitive != type || !v)
            return Fail(std::string("member ") + name + " is not a " + nrbf::PrimitiveTypeName(type));
        field = *v;
    }

    // A null string reads as empty.
    void String(const char* name, std::string& field) {
        const nrbf::Member* m = c_.Find(name);
        if (!m) return;
        if (m->type.binary != nrbf::BinaryType::String)
            return Fail(std::string("member ") + name + " is not a string");
        const auto* s = std::get_if<std::string>(&m->value);
        field = s ? *s : std::string();
    }

    // A null list reads as empty, and null items are skipped.
    void StringList(const char* name, std::vector<std::string>& field) {
        const nrbf::Member* m = c_.Find(name);
        if (!m) return;
        // Tested before the clear, so a member of the wrong type leaves the field as it was.
        if (m->type.binary != nrbf::BinaryType::SystemClass || !nrbf::IsStringListClass(m->type.className))
            return Fail(std::string("member ") + name + " is not a List<string>");
        field.clear();
        const nrbf::ClassObject* list = doc_.ClassAt(m->value);
        if (!list) return;
        std::int32_t size = 0;
        // A second reader applies the same member rules to the list object and collects its own
        // error, which is then passed on with the list's name in front.
        MemberReader inner(doc_, *list);
        inner.Primitive("_size", nrbf::PrimitiveType::Int32, size);
        const nrbf::Member* itemsMember = list->Find("_items");
        if (itemsMember && itemsMember->type.binary != nrbf::BinaryType::StringArray)
            inner.Fail("member _items is not a string array");
        if (!inner.Error().empty()) return Fail(std::string(name) + ": " + inner.Error());
        const nrbf::StringArray* items = itemsMember ? doc_.ArrayAt(itemsMember->value) : nullptr;
        std::int32_t length = items ? items->length : 0;
        // The array's length is its capacity, so a _size of 3 in an array of 4 is accepted and 5
        // is refused. Without an array the length counts as 0, and only a _size of 0 passes.
        if (size < 0 || size > length)
            return Fail(std::string(name) + ": _size " + std::to_string(size) + " outside its array of " +
                        std::to_string(length));
        if (!items) return;
        for (const auto& [index, value] : items->items) {
            // Slots from _size on are spare capacity, not items. Stopping at the first of them
            // needs the entries in ascending index order, which is how SetList writes them.
            if (index >= size) break;
            field.push_back(value);
        }
    }

private:
    // Keeps the first failure. Later getters still run, but Decode discards the record once an
    // error is set.
    void Fail(std::string what) {
        if (error_.empty()) error_ = std::move(what);
    }

    const nrbf::Document& doc_;
    const nrbf::ClassObject& c_;
    std::string error_;
};

// Returns either a record or an error text. The fill function receives a MemberReader on the root
// object and a default record, so members absent from the file keep their defaults.
template <class Record, class Fill>
SaveDecodeResult<Record> Decode(std::span<const std::uint8_t> bytes, std::string_view rootClass,
                                Fill&& fill) {
    SaveDecodeResult<Record> result;
    nrbf::ReadOptions options;
    options.rootClass = rootClass;
    options.allowClass = nrbf::IsStringListClass;
    nrbf::ReadResult read = nrbf::ReadDocument(bytes, options);
    if (!read.document) {
        result.error = read.error.Text();
        return result;
    }
    // The reader refers into this document, so the read result must stay alive until fill has
    // returned.
    const nrbf::Document& doc = *read.document;
    MemberReader r(doc, doc.Root());
    Record record;
    fill(r, record);
    // One bad member rejects the whole record, so callers don't get a half-filled one. The text
    // names the path to the fault, such as "SaveData: UnlockedGunsID: _size 5 outside its array of
    // 4".
    if (!r.Error().empty()) {
        result.error = std::string(rootClass) + ": " + r.Error();
        return result;
    }
    result.record = std::move(record);
    return result;
}

}  // namespace

// Replaces the contents of out but keeps its capacity. Each record type has a document of its own,
// so the slots keep their kinds and their storage from one save to the next.
void SaveEncoder::Encode(const SaveData& data, std::vector<std::uint8_t>& out) {
    BuildSaveDocument(data, saveDoc_);
    out.clear();
    writer_.Write(saveDoc_, out);  // the documents built here are always well-formed
}

void SaveEncoder::Encode(const AnalyticsSave& data, std::vector<std::uint8_t>& out) {
    BuildAnalyticsDocument(data, analyticsDoc_);
    out.clear();
    writer_.Write(analyticsDoc_, out);
}

// Uses a temporary encoder, so nothing is reused between calls; code that saves repeatedly should
// hold a SaveEncoder, as GameSave does.
void EncodeSaveData(const SaveData& data, std::vector<std::uint8_t>& out) {
    SaveEncoder().Encode(data, out);
}

std::vector<std::uint8_t> EncodeSaveData(const SaveData& data) {
    std::vector<std::uint8_t> out;
    EncodeSaveData(data, out);
    return out;
}

void EncodeAnalyticsSave(const AnalyticsSave& data, std::vector<std::uint8_t>& out) {
    SaveEncoder().Encode(data, out);
}

std::vector<std::uint8_t> EncodeAnalyticsSave(const AnalyticsSave& data) {
    std::vector<std::uint8_t> out;
    EncodeAnalyticsSave(data, out);
    return out;
}

SaveDecodeResult<SaveData> DecodeSaveData(std::span<const std::uint8_t> bytes) {
    return Decode<SaveData>(bytes, "SaveData", [](MemberReader& r, SaveData& d) {
        r.Primitive("Level", nrbf::PrimitiveType::Int32, d.Level);
        r.Primitive("Money", nrbf::PrimitiveType::Int32, d.Money);
        r.String("EquippedGunID", d.EquippedGunID);
        r.String("EquippedSkinID", d.EquippedSkinID);
        r.StringList("UnlockedGunsID", d.UnlockedGunsID);
        r.StringList("UnlockedSkinsID", d.UnlockedSkinsID);
        r.String("startDate", d.startDate);
        r.String("lastLaunchDate", d.lastLaunchDate);
    });
}

SaveDecodeResult<AnalyticsSave> DecodeAnalyticsSave(std::span<const std::uint8_t> bytes) {
    using P = nrbf::PrimitiveType;
    return Decode<AnalyticsSave>(bytes, "AnalyticsSave", [](MemberReader& r, AnalyticsSave& d) {
        r.Primitive("GameLauched", P::Boolean, d.GameLauched);
        r.Primitive("GameLauchedTime", P::Int64, d.GameLauchedTime);
        r.Primitive("NumSessions", P::Int32, d.NumSessions);
        r.Primitive("LastOnlineTime", P::Int64, d.LastOnlineTime);
        r.Primitive("SessionStartTime", P::Int64, d.SessionStartTime);
        r.Primitive("CurrentLevelStarted", P::Boolean, d.CurrentLevelStarted);
        r.Primitive("CurrentLevelStartTime", P::Int64, d.CurrentLevelStartTime);
        r.Primitive("CurrentLevelTotalPlaytime", P::Double, d.CurrentLevelTotalPlaytime);
        r.Primitive("LastLoadTime", P::Int64, d.LastLoadTime);
        r.Primitive("LastSaveTime", P::Int64, d.LastSaveTime);
    });
}

// A missing file gives a fresh record with no error; an unreadable or undecodable one gives a
// fresh record with the error set. Only a decoded record is clamped, and its out-of-range values
// become warnings instead of a failure.
SaveDataLoad LoadSaveData(SaveFileState state, std::span<const std::uint8_t> bytes, std::int64_t nowBinary) {
    SaveDataLoad load;
    load.log.emplace_back("load game");
    bool fresh = true;
    if (state == SaveFileState::Missing) {
        load.log.emplace_back("game NOT save exist");
    } else {
        load.log.emplace_back("game save exist");
        if (state == SaveFileState::Unreadable) {
            load.error = "the file could not be read";
        } else if (auto decoded = DecodeSaveData(bytes); decoded.record) {
            load.record = std::move(*decoded.record);
            load.warnings = ClampSaveData(load.record);
            fresh = false;
        } else {
            load.error = std::move(decoded.error);
        }
        if (fresh) load.log.emplace_back("game save exception");
    }
    // The record is still default-constructed here, because the decoded one is moved in only on
    // the path that clears fresh.
    if (fresh) load.record.Init(nowBinary);
    // Set after Init and on both paths, so it replaces whatever date the file or Init supplied.
    load.record.lastLaunchDate = engine::text::DecimalText(nowBinary);
    return load;
}

AnalyticsSave LoadAnalyticsSave(SaveFileState state, std::span<const std::uint8_t> bytes,
                                std::int64_t nowBinary, std::string* why) {
    AnalyticsSave record;
    // Bytes are decoded only for a present file. The other states get an empty result, which leads
    // to the fresh record below.
    auto decoded =
        state == SaveFileState::Present ? DecodeAnalyticsSave(bytes) : SaveDecodeResult<AnalyticsSave>{};
    if (decoded.record)
        record = std::move(*decoded.record);
    else
        record.Init();
    // An unreadable file leaves the reason unset; GameSave then fills it in from its own read
    // error.
    if (why && state == SaveFileState::Present && !decoded.record) *why = decoded.error;
    // Overwrites the load time that came from the file, while LastSaveTime keeps its decoded
    // value.
    record.LastLoadTime = nowBinary;
    return record;
}

// Forces the numbers into range in place and returns one message per change: a Level of -2 becomes
// 0 and yields "Level -2 is below 0; using 0". An empty result means nothing was changed.
std::vector<std::string> ClampSaveData(SaveData& data) {
    std::vector<std::string> changed;
    auto clamp = [&](const char* field, std::int32_t& value, std::int32_t lo, std::int32_t hi) {
        std::int32_t to = std::clamp(value, lo, hi);
        if (to == value) return;
        // Built before the assignment below, since the text quotes the old value.
        changed.push_back(std::string(field) + " " + std::to_string(value) + " is " +
                          (value < lo ? "below " + std::to_string(lo) : "above " + std::to_string(hi)) +
                          "; using " + std::to_string(to));
        value = to;
    };
    clamp("Level", data.Level, 0, SaveData::kMaxLevel);
    // The upper bound is the type's own maximum, so only a negative Money can change.
    clamp("Money", data.Money, 0, INT32_MAX);
    return changed;
}

// Clamps a copy, so the caller's record stays untouched, and reports the first message only: with
// both fields out of range, that is the one for Level.
std::string SaveDataFieldProblem(const SaveData& data) {
    SaveData copy = data;
    std::vector<std::string> changed = ClampSaveData(copy);
    return changed.empty() ? std::string() : changed.front();
}

// Adds the extension only, so "analytics" becomes "analytics.save"; GameSave gets the folder from
// the SDK services.
std::string SaveFileName(std::string_view baseName) {
    return std::string(baseName) + ".save";
}
