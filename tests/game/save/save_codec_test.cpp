/*
 * Encodes the game and analytics records to bytes and decodes them back, checking what survives
 * and what is refused. Filled sample records supply valid bytes, and hand-built object graphs
 * supply other layouts and wrong shapes. Decoding yields a record or an error text; the two Load
 * functions turn a file state plus bytes into a usable record stamped with the time passed in.
 * Further tests cover the records' own methods and an encoder kept across several saves.
 */
#include <gtest/gtest.h>

#include "platform/serial/nrbf_writer.hpp"
#include "progress/save/save_codec.hpp"

namespace nrbf = engine::nrbf;

namespace {

// Clearing bit 63 gives 638505760890000000, the tick count FullAnalytics uses for GameLauchedTime;
// the set bit is what makes the number negative.
constexpr std::int64_t kNow = -8584866275964775808;  // a kind-tagged local date in 2024

// The accented id takes more bytes than characters in UTF-8, and gun_7 occurs in three fields.
// startDate is kNow as text while lastLaunchDate is 808 higher, which lets the loading test see
// that the launch date was replaced.
SaveData FullSave() {
    SaveData d;
    d.Level = 41;
    d.Money = 123456;
    d.EquippedGunID = "gun_7";
    d.EquippedSkinID = "skin_\u00e9t\u00e9";
    for (int i = 0; i < 50; ++i) d.UnlockedGunsID.push_back("gun_" + std::to_string(i));
    d.UnlockedSkinsID = {"skin_\u00e9t\u00e9", "gun_7"};  // an id shared with another field
    d.startDate = "-8584866275964775808";
    d.lastLaunchDate = "-8584866275964775000";
    return d;
}

// The first four times lie 100 seconds apart and the last two differ by one tick, so two times
// swapped by the codec would not compare equal. 93.25 has an exact binary form.
AnalyticsSave FullAnalytics() {
    AnalyticsSave a;
    a.GameLauched = true;
    a.GameLauchedTime = 638505760890000000;
    a.NumSessions = 100;
    a.LastOnlineTime = 638505761890000000;
    a.SessionStartTime = 638505762890000000;
    a.CurrentLevelStarted = true;
    a.CurrentLevelStartTime = 638505763890000000;
    a.CurrentLevelTotalPlaytime = 93.25;
    a.LastLoadTime = kNow;
    a.LastSaveTime = kNow + 1;
    return a;
}

// A SaveData stream built member by member, to show what the reader does with other layouts.
std::vector<std::uint8_t> RootWith(std::string root, std::vector<nrbf::Member> members,
                                   std::string library = "Other") {
    nrbf::Document doc;
    doc.objects.emplace_back(nrbf::ClassObject{std::move(root), std::move(library), std::move(members)});
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(nrbf::WriteDocument(doc, out).ok);
    return out;
}

TEST(SaveCodec, RecordsRoundTrip) {
    for (const SaveData& d : {SaveData{}, FullSave()}) {
        auto decoded = DecodeSaveData(EncodeSaveData(d));
        ASSERT_TRUE(decoded.record) << decoded.error;
        EXPECT_EQ(*decoded.record, d);
    }
    for (const AnalyticsSave& a : {AnalyticsSave{}, FullAnalytics()}) {
        auto decoded = DecodeAnalyticsSave(EncodeAnalyticsSave(a));
        ASSERT_TRUE(decoded.record) << decoded.error;
        EXPECT_EQ(*decoded.record, a);
    }
}

TEST(SaveCodec, MatchesMembersByNameWhateverTheLayout) {
    // Another library, another order, an unknown member, a missing one, base fields under "Base+name".
    auto bytes = RootWith("SaveData", {
                                          nrbf::StringMember("SaveDataBase+startDate", "-1"),
                                          nrbf::Int32Member("Money", 77),
                                          nrbf::DoubleMember("AddedInALaterVersion", 2.5),
                                          nrbf::StringMember("EquippedGunID", "rifle"),
                                          nrbf::NullStringMember("EquippedSkinID"),
                                      });
    // Level is absent and keeps its default, the null EquippedSkinID ends up equal to a default
    // record's, and the prefixed startDate lands in the plain field.
    auto decoded = DecodeSaveData(bytes);
    ASSERT_TRUE(decoded.record) << decoded.error;
    SaveData want;
    want.Money = 77;
    want.EquippedGunID = "rifle";
    want.startDate = "-1";
    EXPECT_EQ(*decoded.record, want);
}

// ObjectRef numbers are positions in doc.objects: 1 and 3 are the lists, 2 is the first list's
// array. That array has ten slots; _size 3 limits reading to slots 0 to 2, slot 1 is null and is
// dropped, and slot 3 lies past the size, which leaves a and c.
TEST(SaveCodec, ListsReadOnlyTheirItemsAndSkipNulls) {
    nrbf::Document doc;
    std::string list(nrbf::kStringListClassName);
    doc.objects = {
        nrbf::ClassObject{"SaveData",
                          "L",
                          {nrbf::SystemClassMember("UnlockedGunsID", list, nrbf::ObjectRef{1}),
                           nrbf::SystemClassMember("UnlockedSkinsID", list, nrbf::ObjectRef{3})}},
        nrbf::ClassObject{list,
                          "",
                          {{"_items", {nrbf::BinaryType::StringArray, {}, {}, {}}, nrbf::ObjectRef{2}},
                           nrbf::Int32Member("_size", 3)}},
        nrbf::StringArray{10, {{0, "a"}, {2, "c"}, {3, "beyond the size"}}},
        nrbf::ClassObject{list, "", {nrbf::Int32Member("_size", 1)}},  // size without items
    };
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(nrbf::WriteDocument(doc, bytes).ok);
    // Without _items the second list counts as having an array of length 0, and this one bad list
    // rejects the whole record.
    auto decoded = DecodeSaveData(bytes);
    EXPECT_FALSE(decoded.record);
    EXPECT_NE(decoded.error.find("UnlockedSkinsID: _size 1 outside its array of 0"), std::string::npos)
        << decoded.error;

    std::get<nrbf::ClassObject>(doc.objects[3]).members.clear();  // an empty list object
    bytes.clear();
    ASSERT_TRUE(nrbf::WriteDocument(doc, bytes).ok);
    decoded = DecodeSaveData(bytes);
    ASSERT_TRUE(decoded.record) << decoded.error;
    EXPECT_EQ(decoded.record->UnlockedGunsID, (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(decoded.record->UnlockedSkinsID.empty());
}

// A known member of the wrong type fails the decode instead of being converted: an Int64 is
// refused for Level although its value 1 would fit. The expected texts are fragments, so the rest
// of a message may change.
TEST(SaveCodec, WrongShapesAreErrors) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    std::string list(nrbf::kStringListClassName);
    // Declaring a member as a list is not enough: ObjectRef{0} leads back to the SaveData root,
    // and the object found must match the declaration.
    const Case cases[] = {
        {"Level as Int64", RootWith("SaveData", {nrbf::Int64Member("Level", 1)}),
         "member Level is not a Int32"},
        {"Money as string", RootWith("SaveData", {nrbf::StringMember("Money", "1")}),
         "member Money is not a Int32"},
        {"id as number", RootWith("SaveData", {nrbf::Int32Member("EquippedGunID", 1)}),
         "EquippedGunID is not a string"},
        {"list as string", RootWith("SaveData", {nrbf::StringMember("UnlockedGunsID", "a")}),
         "is not a List<string>"},
        {"list pointing at the root",
         RootWith("SaveData", {nrbf::SystemClassMember("UnlockedGunsID", list, nrbf::ObjectRef{0})}),
         "declared as System.Collections.Generic.List"},
        {"root of another class", EncodeAnalyticsSave(FullAnalytics()),
         "root object is a AnalyticsSave, expected a SaveData"},
    };
    for (const Case& c : cases) {
        auto decoded = DecodeSaveData(c.bytes);
        EXPECT_FALSE(decoded.record) << c.name;
        EXPECT_NE(decoded.error.find(c.error), std::string::npos) << c.name << ": " << decoded.error;
    }
    auto analytics = DecodeAnalyticsSave(RootWith("AnalyticsSave", {nrbf::Int32Member("GameLauched", 1)}));
    EXPECT_FALSE(analytics.record);
    EXPECT_NE(analytics.error.find("member GameLauched is not a Boolean"), std::string::npos)
        << analytics.error;
}

// The cuts run from length 0 to size - 1; the full length is left out because it decodes.
TEST(SaveCodec, EveryTruncationOfAValidFileFailsCleanly) {
    const std::vector<std::uint8_t> save = EncodeSaveData(FullSave());
    const std::vector<std::uint8_t> analytics = EncodeAnalyticsSave(FullAnalytics());
    for (std::size_t n = 0; n < save.size(); ++n) {
        std::span<const std::uint8_t> cut(save.data(), n);
        auto decoded = DecodeSaveData(cut);
        ASSERT_FALSE(decoded.record) << "cut at " << n;
        ASSERT_FALSE(decoded.error.empty());
        SaveDataLoad load = LoadSaveData(SaveFileState::Present, cut, kNow);
        ASSERT_EQ(load.record.Level, 0);
        ASSERT_EQ(load.log.back(), "game save exception");
    }
    for (std::size_t n = 0; n < analytics.size(); ++n) {
        // This loader returns the record alone, so a fresh one is recognised by GameLauched being
        // false where the sample has true.
        AnalyticsSave a = LoadAnalyticsSave(SaveFileState::Present, std::span(analytics.data(), n), kNow);
        ASSERT_FALSE(a.GameLauched) << "cut at " << n;
    }
}

// The log tells the states apart: a missing file gives two lines, a file that cannot be read or
// decoded ends with the exception line, and a good one stops after "game save exist".
TEST(SaveCodec, LoadingProgressFollowsTheFileState) {
    const auto good = EncodeSaveData(FullSave());
    const auto bad = std::vector<std::uint8_t>(good.begin(), good.begin() + 40);
    const std::string now = "-8584866275964775808";
    struct Case {
        SaveFileState state;
        const std::vector<std::uint8_t>* bytes;
        std::vector<std::string> log;
        bool fromFile;
    };
    const Case cases[] = {
        {SaveFileState::Missing, nullptr, {"load game", "game NOT save exist"}, false},
        {SaveFileState::Unreadable, nullptr, {"load game", "game save exist", "game save exception"}, false},
        {SaveFileState::Present, &bad, {"load game", "game save exist", "game save exception"}, false},
        {SaveFileState::Present, &good, {"load game", "game save exist"}, true},
    };
    for (const Case& c : cases) {
        std::span<const std::uint8_t> bytes;
        if (c.bytes) bytes = *c.bytes;
        SaveDataLoad load = LoadSaveData(c.state, bytes, kNow);
        EXPECT_EQ(load.log, c.log);
        EXPECT_EQ(load.record.lastLaunchDate, now);
        if (c.fromFile) {
            // A loaded record keeps its startDate and gets a new launch date; a fresh one has both
            // set to now.
            SaveData want = FullSave();
            want.lastLaunchDate = now;
            EXPECT_EQ(load.record, want);
            EXPECT_TRUE(load.error.empty());
        } else {
            SaveData fresh;
            fresh.startDate = fresh.lastLaunchDate = now;
            EXPECT_EQ(load.record, fresh);
            // A missing file is an ordinary first start and leaves error empty; the two failing
            // states must fill it.
            EXPECT_EQ(load.error.empty(), c.state == SaveFileState::Missing);
        }
    }
}

// LastLoadTime becomes the given 5 while LastSaveTime stays as stored. A missing file and a
// well-formed file of the other class both give the same fresh record.
TEST(SaveCodec, LoadingAnalyticsStampsTheLoadTime) {
    AnalyticsSave a = LoadAnalyticsSave(SaveFileState::Present, EncodeAnalyticsSave(FullAnalytics()), 5);
    AnalyticsSave want = FullAnalytics();
    want.LastLoadTime = 5;
    EXPECT_EQ(a, want);
    AnalyticsSave fresh;
    fresh.LastLoadTime = 5;
    EXPECT_EQ(LoadAnalyticsSave(SaveFileState::Missing, {}, 5), fresh);
    EXPECT_EQ(LoadAnalyticsSave(SaveFileState::Present, EncodeSaveData(FullSave()), 5), fresh);
}

// A repeated id is dropped and its first position kept. Guns and skins are checked separately, so
// b may stand in both lists.
TEST(SaveRecords, UnlockingKeepsOrderAndSkipsDuplicates) {
    SaveData d;
    d.AddUnlockedGun("b");
    d.AddUnlockedGun("a");
    d.AddUnlockedGun("b");
    d.AddUnlockedSkin("b");
    EXPECT_EQ(d.UnlockedGunsID, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(d.UnlockedSkinsID, (std::vector<std::string>{"b"}));
    d.Money = 5;
    d.lastLaunchDate = "x";
    d.Init(-42);
    EXPECT_EQ(d.startDate, "-42");
    EXPECT_EQ(d.Money, 0);
    EXPECT_TRUE(d.UnlockedGunsID.empty());
    EXPECT_EQ(d.lastLaunchDate, "x");  // Init stamps only the start
}

// Times count ticks of 100 ns, 10,000,000 to a second. OfflineTimeMinutes answers in minutes and
// SessionLength in seconds, so 25,000,000 ticks give 2.5. A stored time of 0 means unset and
// yields 0, not the span since tick 0.
TEST(SaveRecords, DerivedDurations) {
    AnalyticsSave a;
    EXPECT_EQ(a.OfflineTimeMinutes(638505760890000000), 0);
    EXPECT_EQ(a.SessionLength(638505760890000000), 0);
    a.LastOnlineTime = 1000;
    a.SessionStartTime = 1000;
    EXPECT_DOUBLE_EQ(a.OfflineTimeMinutes(1000 + 900'000'000), 1.5);  // 90 s
    EXPECT_DOUBLE_EQ(a.SessionLength(1000 + 25'000'000), 2.5);
}

}  // namespace

namespace {

// One encoder and one output vector serve the whole sequence, so an object, id or byte left over
// from the previous record would show as a difference from EncodeSaveData.
TEST(SaveCodec, AReusedEncoderWritesWhatAFreshOneWrites) {
    // Shapes change between saves: lists fill up, empty again, share the empty array or not.
    SaveData a = FullSave(), empty, oneList;
    oneList.UnlockedSkinsID = {"s"};
    SaveEncoder encoder;
    std::vector<std::uint8_t> bytes;
    for (const SaveData* d : {&a, &empty, &oneList, &a, &oneList, &empty}) {
        encoder.Encode(*d, bytes);
        EXPECT_EQ(bytes, EncodeSaveData(*d));
    }
    encoder.Encode(FullAnalytics(), bytes);
    EXPECT_EQ(bytes, EncodeAnalyticsSave(FullAnalytics()));
}

}  // namespace
