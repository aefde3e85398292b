#include "progress/save/save_codec.hpp"

#include <bit>

#include "platform/serial/nrbf_reader.hpp"
#include "platform/serial/nrbf_writer.hpp"
#include "platform/text/number_text.hpp"

namespace nrbf = engine::nrbf;

namespace {

// List<T> grows its backing array to 4 on the first Add and doubles it after; an empty list shares
// the one empty array. Writing that capacity makes our bytes match a list built by Adds.
std::int32_t ListCapacity(std::size_t count) {
    if (count == 0) return 0;
    return static_cast<std::int32_t>(std::max<std::size_t>(4, std::bit_ceil(count)));
}

// Adds a List<string> to the document and returns the member that points at it. Empty lists point at
// one shared empty array, as .NET's do.
nrbf::Member ListMember(nrbf::Document& doc, std::string name, const std::vector<std::string>& items,
                        std::optional<std::uint32_t>& emptyArray) {
    std::uint32_t array;
    if (items.empty() && emptyArray) {
        array = *emptyArray;
    } else {
        nrbf::StringArray a;
        a.length = ListCapacity(items.size());
        a.items.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            a.items.emplace_back(static_cast<std::int32_t>(i), items[i]);
        array = static_cast<std::uint32_t>(doc.objects.size());
        doc.objects.emplace_back(std::move(a));
        if (items.empty()) emptyArray = array;
    }
    nrbf::ClassObject list;
    list.name = std::string(nrbf::kStringListClassName);
    auto count = static_cast<std::int32_t>(items.size());
    list.members = {
        {"_items",
         {nrbf::BinaryType::StringArray, nrbf::PrimitiveType::Int32, {}, {}},
         nrbf::ObjectRef{array}},
        nrbf::Int32Member("_size", count),
        nrbf::Int32Member("_version", count),
    };
    auto index = static_cast<std::uint32_t>(doc.objects.size());
    doc.objects.emplace_back(std::move(list));
    return nrbf::SystemClassMember(std::move(name), std::string(nrbf::kStringListClassName),
                                   nrbf::ObjectRef{index});
}

void Write(const nrbf::Document& doc, std::vector<std::uint8_t>& out) {
    out.clear();
    nrbf::WriteDocument(doc, out);  // the documents built here are always well-formed
}

// Reading members: each getter leaves `field` alone when the member is absent, and fails when it is
// present with another type.
class MemberReader {
public:
    MemberReader(const nrbf::Document& doc, const nrbf::ClassObject& c) : doc_(doc), c_(c) {}

    const std::string& Error() const { return error_; }

    template <class T>
    void Primitive(const char* name, nrbf::PrimitiveType type, T& field) {
        const nrbf::Member* m = c_.Find(name);
        if (!m) return;
        const T* v = std::get_if<T>(&m->value);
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
        if (m->type.binary != nrbf::BinaryType::SystemClass || !nrbf::IsStringListClass(m->type.className))
            return Fail(std::string("member ") + name + " is not a List<string>");
        field.clear();
        const nrbf::ClassObject* list = doc_.ClassAt(m->value);
        if (!list) return;
        std::int32_t size = 0;
        MemberReader inner(doc_, *list);
        inner.Primitive("_size", nrbf::PrimitiveType::Int32, size);
        const nrbf::Member* itemsMember = list->Find("_items");
        if (itemsMember && itemsMember->type.binary != nrbf::BinaryType::StringArray)
            inner.Fail("member _items is not a string array");
        if (!inner.Error().empty()) return Fail(std::string(name) + ": " + inner.Error());
        const nrbf::StringArray* items = itemsMember ? doc_.ArrayAt(itemsMember->value) : nullptr;
        std::int32_t length = items ? items->length : 0;
        if (size < 0 || size > length)
            return Fail(std::string(name) + ": _size " + std::to_string(size) + " outside its array of " +
                        std::to_string(length));
        if (!items) return;
        for (const auto& [index, value] : items->items) {
            if (index >= size) break;
            field.push_back(value);
        }
    }

private:
    void Fail(std::string what) {
        if (error_.empty()) error_ = std::move(what);
    }

    const nrbf::Document& doc_;
    const nrbf::ClassObject& c_;
    std::string error_;
};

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
    const nrbf::Document& doc = *read.document;
    MemberReader r(doc, doc.Root());
    Record record;
    fill(r, record);
    if (!r.Error().empty()) {
        result.error = std::string(rootClass) + ": " + r.Error();
        return result;
    }
    result.record = std::move(record);
    return result;
}

}  // namespace

void EncodeSaveData(const SaveData& data, std::vector<std::uint8_t>& out) {
    nrbf::Document doc;
    doc.objects.reserve(6);
    doc.objects.emplace_back(nrbf::ClassObject{});
    std::optional<std::uint32_t> emptyArray;
    nrbf::Member guns = ListMember(doc, "UnlockedGunsID", data.UnlockedGunsID, emptyArray);
    nrbf::Member skins = ListMember(doc, "UnlockedSkinsID", data.UnlockedSkinsID, emptyArray);
    auto& root = std::get<nrbf::ClassObject>(doc.objects[0]);
    root.name = "SaveData";
    root.library = std::string(kSaveLibraryName);
    root.members.reserve(8);
    root.members.push_back(nrbf::Int32Member("Level", data.Level));
    root.members.push_back(nrbf::Int32Member("Money", data.Money));
    root.members.push_back(nrbf::StringMember("EquippedGunID", data.EquippedGunID));
    root.members.push_back(nrbf::StringMember("EquippedSkinID", data.EquippedSkinID));
    root.members.push_back(std::move(guns));
    root.members.push_back(std::move(skins));
    root.members.push_back(nrbf::StringMember("startDate", data.startDate));
    root.members.push_back(nrbf::StringMember("lastLaunchDate", data.lastLaunchDate));
    Write(doc, out);
}

std::vector<std::uint8_t> EncodeSaveData(const SaveData& data) {
    std::vector<std::uint8_t> out;
    EncodeSaveData(data, out);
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

void EncodeAnalyticsSave(const AnalyticsSave& data, std::vector<std::uint8_t>& out) {
    nrbf::Document doc;
    nrbf::ClassObject root;
    root.name = "AnalyticsSave";
    root.library = std::string(kSaveLibraryName);
    root.members = {
        nrbf::BoolMember("GameLauched", data.GameLauched),
        nrbf::Int64Member("GameLauchedTime", data.GameLauchedTime),
        nrbf::Int32Member("NumSessions", data.NumSessions),
        nrbf::Int64Member("LastOnlineTime", data.LastOnlineTime),
        nrbf::Int64Member("SessionStartTime", data.SessionStartTime),
        nrbf::BoolMember("CurrentLevelStarted", data.CurrentLevelStarted),
        nrbf::Int64Member("CurrentLevelStartTime", data.CurrentLevelStartTime),
        nrbf::DoubleMember("CurrentLevelTotalPlaytime", data.CurrentLevelTotalPlaytime),
        nrbf::Int64Member("LastLoadTime", data.LastLoadTime),
        nrbf::Int64Member("LastSaveTime", data.LastSaveTime),
    };
    doc.objects.emplace_back(std::move(root));
    Write(doc, out);
}

std::vector<std::uint8_t> EncodeAnalyticsSave(const AnalyticsSave& data) {
    std::vector<std::uint8_t> out;
    EncodeAnalyticsSave(data, out);
    return out;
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
            fresh = false;
        } else {
            load.error = std::move(decoded.error);
        }
        if (fresh) load.log.emplace_back("game save exception");
    }
    if (fresh) load.record.Init(nowBinary);
    load.record.lastLaunchDate = engine::text::DecimalText(nowBinary);
    return load;
}

AnalyticsSave LoadAnalyticsSave(SaveFileState state, std::span<const std::uint8_t> bytes,
                                std::int64_t nowBinary) {
    AnalyticsSave record;
    auto decoded =
        state == SaveFileState::Present ? DecodeAnalyticsSave(bytes) : SaveDecodeResult<AnalyticsSave>{};
    if (decoded.record)
        record = std::move(*decoded.record);
    else
        record.Init();
    record.LastLoadTime = nowBinary;
    return record;
}

std::string SaveFileName(std::string_view baseName) {
    return std::string(baseName) + ".save";
}
