#include <gtest/gtest.h>

#include <string>

#include "platform/json/json_reader.hpp"

using engine::Json;
using engine::ParseJson;

TEST(JsonReader, KeepsDocumentOrderAndReaderNumberTypes) {
    auto result = ParseJson(R"({"z":1,"a":-2,"m":1.5,"big":18446744073709551615,"max":9223372036854775807,
                                "e":1e2,"s":"t\u00e9","n":null,"l":[true,{}]})");
    ASSERT_TRUE(result.ok()) << result.error().message;
    const Json& doc = result.value();
    std::string order;
    for (const auto& [key, value] : doc.items()) order += key + ",";
    EXPECT_EQ(order, "z,a,m,big,max,e,s,n,l,");
    // Every integer is signed 64-bit; what does not fit, and every fraction or exponent, is a double.
    EXPECT_EQ(doc["z"].type(), Json::value_t::number_integer);
    EXPECT_EQ(doc["max"].type(), Json::value_t::number_integer);
    EXPECT_EQ(doc["max"].get<std::int64_t>(), INT64_MAX);
    EXPECT_EQ(doc["big"].type(), Json::value_t::number_float);
    EXPECT_EQ(doc["e"].type(), Json::value_t::number_float);
    EXPECT_EQ(doc["s"].get<std::string>(), "t\xc3\xa9");
    EXPECT_EQ(engine::JsonTypeName(doc["l"]), "array");
}

TEST(JsonReader, FailuresComeBackWithTheirBytePosition) {
    struct Case {
        std::string text;
        std::size_t byte;
        const char* part;
    };
    const Case cases[] = {
        {"", 0, "end of input"},
        {"{\"a\":}", 5, "syntax error"},
        {"[1,2", 4, "end of input"},
        {"{} {}", 3, "expected end of input"},
        {"\"\xff\"", 1, "ill-formed UTF-8"},
        {"1e999", 4, "number overflow"},  // the last character of the number
        {std::string(200, '[') + std::string(200, ']'), 128, "nested deeper than 128 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        auto result = ParseJson(c.text);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().byte, c.byte) << result.error().message;
        EXPECT_NE(result.error().message.find("at byte " + std::to_string(c.byte)), std::string::npos);
        EXPECT_NE(result.error().message.find(c.part), std::string::npos) << result.error().message;
    }
    // The limit is an option; a deep but allowed document parses.
    EXPECT_TRUE(ParseJson(std::string(300, '[') + std::string(300, ']'), {.maxDepth = 300}).ok());
}

// Keys are indexed per object: a repeated key replaces the earlier value in its place, as the ordered
// object's own lookup would, and an object with more keys than the cap is refused.
TEST(JsonReader, RepeatedKeysReplaceInPlaceAndTheKeyCapHolds) {
    auto repeated = ParseJson(R"({"a":1,"b":{"x":1,"x":2},"a":3})");
    ASSERT_TRUE(repeated.ok()) << repeated.error().message;
    EXPECT_EQ(repeated.value().dump(), R"({"a":3,"b":{"x":2}})");

    std::string many = "{";
    for (int i = 0; i < 11; ++i) many += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    many += "}";
    EXPECT_TRUE(ParseJson(many, {.maxKeysPerObject = 11}).ok());
    auto refused = ParseJson(many, {.maxKeysPerObject = 10});
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("more than 10 keys"), std::string::npos)
        << refused.error().message;
}
