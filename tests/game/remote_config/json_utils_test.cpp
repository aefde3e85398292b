/*
 * Feeds configuration documents to the JSON reader and checks the three things it produces: the
 * returned id, the variables written to the store and the log lines. The reader parses the whole
 * text first, then walks the members of "res" in document order, using each key's prefix to choose
 * the type and its upper-cased form as the variable name. A value of the wrong type ends the walk
 * with one error, but what was read before it stands. The id is "000" until "s_id" has been read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/dynamic_variable.hpp"
#include "services/remote_config/json_utils.hpp"

using engine::RemoteConfigStore;
using engine::SdkLog;
using engine::SdkLogLevel;

namespace {

struct LogLine {
    SdkLogLevel level;
    std::string text;
};

class JsonUtilsTest : public ::testing::Test {
protected:
    std::string Extract(std::string_view json) { return reader.ExtractIDAndUpdateDynamicVariables(json); }
    int Count(SdkLogLevel level) const {
        int n = 0;
        for (const LogLine& l : lines) n += l.level == level;
        return n;
    }

    // The log lambda appends to lines, and the reader is built from the store and the log, so
    // these members must stay in this order.
    std::vector<LogLine> lines;
    SdkLog log{[this](SdkLogLevel level, std::string_view text) {
        lines.push_back({level, std::string(text)});
    }};
    RemoteConfigStore store;
    JSONUtils reader{store, log};
};

}  // namespace

TEST_F(JsonUtilsTest, TypedMembersUpdateUpperCasedVariablesAndReturnTheId) {
    EXPECT_EQ(
        Extract(R"({"res":{"s_id":"42","b_sound":true,"i_lives":3,"f_speed":1.5,"S_name":"x"},"other":1})"),
        "42");
    EXPECT_EQ(store.Find<bool>("B_SOUND"), true);
    EXPECT_EQ(store.Find<std::int64_t>("I_LIVES"), 3);
    EXPECT_EQ(store.Find<double>("F_SPEED"), 1.5);
    EXPECT_EQ(store.Find<std::string>("S_NAME"), "x");
    // Five members in "res" give four variables, because lower-case "s_id" becomes the return
    // value and is not stored. The "other" key outside "res" is not counted either.
    EXPECT_EQ(store.Size(), 4u);
    EXPECT_TRUE(lines.empty());

    // Integers are numbers too for F_, and a declared variable sees the remote value.
    Extract(R"({"res":{"f_gravity":-9,"I_big":9223372036854775807}})");
    engine::DynamicVariable<double> gravity(store, "F_GRAVITY", 1.0);
    // The remote value was stored before the variable was declared, and it still replaces the
    // default of 1.0.
    EXPECT_EQ(gravity.Value(), -9.0);
    EXPECT_TRUE(gravity.IsOverridden());
    EXPECT_EQ(store.Find<std::int64_t>("I_BIG"), INT64_MAX);
}

TEST_F(JsonUtilsTest, UnknownPrefixWarnsWithTheValueTypeAndChangesNothing) {
    // An unknown prefix is only a warning: the walk goes on and still reaches "s_id" behind it.
    EXPECT_EQ(Extract(R"({"res":{"x_other":"v","s_id":"9"}})"), "9");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, SdkLogLevel::Warning);
    EXPECT_EQ(lines[0].text,
              "Cannot recognize standard type string : please get in touch with your publishing manager.");
    EXPECT_EQ(store.Size(), 0u);
}

TEST_F(JsonUtilsTest, WrongValueTypeStopsTheWalkKeepingEarlierUpdates) {
    const std::string json = R"({"res":{"s_id":"7","i_a":1,"B_flag":"yes","i_c":3}})";
    EXPECT_EQ(Extract(json), "7");
    EXPECT_EQ(store.Find<std::int64_t>("I_A"), 1);
    // The key comes after the faulty "B_flag", so the walk never gets there. Document order is
    // essential: sorted keys would put "B_flag" first, and neither I_A nor the id would have been
    // read.
    EXPECT_FALSE(store.Find<std::int64_t>("I_C"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, SdkLogLevel::Error);
    EXPECT_EQ(lines[0].text, "There was an error trying to parse json \"" + json +
                                 "\". Error was \"B_flag\" holds string, expected a boolean (at res.B_flag)");

    // Before "s_id" has been read the result stays "000".
    lines.clear();
    EXPECT_EQ(Extract(R"({"res":{"B_flag":"yes","s_id":"8"}})"), "000");
    EXPECT_EQ(Count(SdkLogLevel::Error), 1);
}

TEST_F(JsonUtilsTest, DocumentsWithoutUsableResult) {
    struct Case {
        const char* json;
        const char* expectedId;
        const char* errorStart;  // nullptr: no log line at all
    };
    const char* kParse = "There was an error trying to parse json";
    const char* kNoRes = "Result field \"res\" could not be found in the JSON string. JSON string given : ";
    // Used when the text is valid JSON but has no "res" at the top, including when the root is an
    // array or null. Broken syntax and values of the wrong type get the other message. Trailing
    // text yields "000" although "s_id" comes before it, since nothing is walked until the whole
    // text has parsed. By contrast 18446744073709551615, above the int64 limit of
    // 9223372036854775807, fails during the walk and keeps the id "5".
    const Case cases[] = {
        {"", "000", nullptr},
        {R"({"result":{}})", "000", kNoRes},
        {R"([{"res":{}}])", "000", kNoRes},
        {"null", "000", kNoRes},
        {R"({"res":{}})", "000", nullptr},
        {R"({"res":5})", "000", kParse},
        {"{\"res\":{\"s_id\":\"1\"", "000", kParse},  // cut short
        {"not json", "000", kParse},
        {R"({"res":{"s_id":"1"}} trailing)", "000", kParse},
        {R"({"res":{"s_id":12}})", "000", kParse},                            // the id must be text
        {R"({"res":{"s_id":"3","x":true}})", "3", kParse},                    // a key too short for a prefix
        {R"({"res":{"s_id":"4","i_n":2.5}})", "4", kParse},                   // not an integer
        {R"({"res":{"s_id":"5","i_n":18446744073709551615}})", "5", kParse},  // beyond int64
        {R"({"res":{"s_id":"6","S_ID":"text"}})", "6", nullptr},  // only lower-case s_id is the id
        {R"({"res":{"s_id":"\u00e9t\u00e9"}})", "\xc3\xa9t\xc3\xa9", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Only the log is reset between cases. The store carries over, which the check after the
        // loop relies on to see the "S_ID" text.
        lines.clear();
        EXPECT_EQ(Extract(c.json), c.expectedId);
        if (!c.errorStart) {
            EXPECT_TRUE(lines.empty()) << lines[0].text;
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].level, SdkLogLevel::Error);
            EXPECT_TRUE(lines[0].text.starts_with(c.errorStart)) << lines[0].text;
            // The whole text given is quoted so the faulty document can be found from the log.
            EXPECT_NE(lines[0].text.find(c.json), std::string::npos);
        }
    }
    EXPECT_EQ(store.Find<std::string>("S_ID"), "text");
}

TEST_F(JsonUtilsTest, ParseErrorNamesTheBytePosition) {
    Extract(R"({"res":{"b":tru}})");  // "tru" is found wrong at the "}"
    ASSERT_EQ(lines.size(), 1u);
    // The position counts from zero: "tru" occupies bytes 12 to 14, so the brace that exposes the
    // error is byte 15.
    EXPECT_NE(lines[0].text.find("at byte 15"), std::string::npos) << lines[0].text;
}
