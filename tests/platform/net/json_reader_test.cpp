/*
 * Pins down the JSON value type and its parser: number types, key order, error positions, type
 * errors, building and printing. Parsing returns a result holding either a JsonValue or an error
 * with a message and byte offset, so the tests check ok() before they read the value. Wrong-type
 * access to a value throws JsonTypeError instead. Printing is compared with nlohmann's
 * ordered_json, which serves as the reference for the exact text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/json/json_reader.hpp"

using engine::JsonValue;
using engine::ParseJsonValue;

// The keys are deliberately not in alphabetical order, so a parser that sorted them would fail the
// order check. "max" is the largest signed 64-bit integer and stays an Integer, while "big" is
// beyond it and becomes a Double. 1e2 is a Double too, although its value is whole.
TEST(JsonReader, KeepsDocumentOrderAndReaderNumberTypes) {
    auto result =
        ParseJsonValue(R"({"z":1,"a":-2,"m":1.5,"big":18446744073709551615,"max":9223372036854775807,
                                "e":1e2,"s":"t\u00e9","n":null,"l":[true,{}]})");
    ASSERT_TRUE(result.ok()) << result.error().message;
    const JsonValue& doc = result.value();
    std::string order;
    for (const auto& [key, value] : doc.Members()) order += key + ",";
    EXPECT_EQ(order, "z,a,m,big,max,e,s,n,l,");
    // Every integer is signed 64-bit; what does not fit, and every fraction or exponent, is a double.
    EXPECT_EQ(doc.Find("z")->GetType(), JsonValue::Type::Integer);
    EXPECT_EQ(doc.Find("max")->AsInt(), INT64_MAX);
    EXPECT_EQ(doc.Find("big")->GetType(), JsonValue::Type::Double);
    EXPECT_EQ(doc.Find("e")->GetType(), JsonValue::Type::Double);
    EXPECT_EQ(doc.Find("e")->AsDouble(), 100.0);
    EXPECT_EQ(doc.Find("s")->AsString(), "t\xc3\xa9");
    EXPECT_TRUE(doc.Find("n")->IsNull());
    EXPECT_EQ(doc.Find("l")->TypeName(), "array");
    EXPECT_EQ(doc.Find("l")->Items()[0].AsBool(), true);
    EXPECT_EQ(doc.Find("l")->Items()[1].TypeName(), "object");
    EXPECT_EQ(doc.Find("missing"), nullptr);
}

TEST(JsonReader, FailuresComeBackWithTheirBytePosition) {
    struct Case {
        std::string text;
        std::size_t byte;
        const char* part;
    };
    // Offsets count from 0. In {"a":} the closing brace is byte 5, and input that ends too early
    // reports its own length, 4 for [1,2. With 200 opening brackets, bytes 0 to 127 open the 128
    // allowed levels, so the bracket at byte 128 is the first one refused.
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
        // Shortened so that the 400-character nesting case does not flood the failure output.
        SCOPED_TRACE(c.text.substr(0, 20));
        auto result = ParseJsonValue(c.text);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().byte, c.byte) << result.error().message;
        EXPECT_NE(result.error().message.find("at byte " + std::to_string(c.byte)), std::string::npos);
        EXPECT_NE(result.error().message.find(c.part), std::string::npos) << result.error().message;
    }
    // The limit is an option; a deep but allowed document parses.
    EXPECT_TRUE(ParseJsonValue(std::string(300, '[') + std::string(300, ']'), {.maxDepth = 300}).ok());
}

// Each case calls one getter or mutator on a value of the wrong type and compares the whole
// message. Set and Push change their object, so those lambdas work on a temporary copy of the
// const value.
TEST(JsonValue, GettersOfTheWrongTypeThrowNamingBothTypes) {
    struct Case {
        JsonValue value;
        std::function<void(const JsonValue&)> get;
        const char* message;
    };
    const Case cases[] = {
        {JsonValue("7"), [](const JsonValue& v) { v.AsInt(); }, "expected an integer, got a string"},
        {JsonValue(1.5), [](const JsonValue& v) { v.AsInt(); }, "expected an integer, got a double"},
        {JsonValue(), [](const JsonValue& v) { v.AsString(); }, "expected a string, got null"},
        {JsonValue(int64_t{1}), [](const JsonValue& v) { v.AsBool(); }, "expected a boolean, got an integer"},
        {JsonValue::MakeArray(), [](const JsonValue& v) { v.AsDouble(); }, "expected a number, got an array"},
        {JsonValue(true), [](const JsonValue& v) { JsonValue(v).Set("k", 1); },
         "expected an object, got a boolean"},
        {JsonValue::MakeObject(), [](const JsonValue& v) { JsonValue(v).Push(1); },
         "expected an array, got an object"},
    };
    for (const Case& c : cases) {
        try {
            c.get(c.value);
            // Reached only if nothing was thrown. It records a failure without ending the test, so
            // the remaining cases still run.
            ADD_FAILURE() << "no throw for " << c.message;
        } catch (const engine::JsonTypeError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_EQ(JsonValue(int64_t{3}).AsDouble(), 3.0);  // an integer reads as a number
}

TEST(JsonValue, BuildsInOrderAndSetReplacesInPlace) {
    // Starts out null; the first Set turns it into an object.
    JsonValue v;
    v.Set("b", 1);
    v.Set("a", "x");
    v.Set("b", 2);  // keeps its place
    // Set returns a reference to the stored value, so Push acts on the null inside v and turns it
    // into an array. The double prints as 1.0, not 1, which lets the parse below read it back as a
    // Double.
    v.Set("list", nullptr).Push(1.0);
    EXPECT_EQ(v.Dump(), R"({"b":2,"a":"x","list":[1.0]})");
    EXPECT_EQ(v.Size(), 3u);
    EXPECT_TRUE(v.Contains("a"));
    EXPECT_EQ(ParseJsonValue(v.Dump()).value(), v);
}

// Tools print what they printed when they built the library's documents themselves.
TEST(JsonValue, DumpsAsTheLibraryDoes) {
    // Chosen for places where printers tend to differ: empty containers, negative zero, very large
    // and very small doubles, control characters, both ends of the 64-bit range, and documents
    // that are a bare scalar.
    const char* docs[] = {
        R"({"a":1,"b":[],"c":{},"d":[1,-2,3.25,1e100,1e-7,0.1,-0.0,123456789012.5,5e-324],"e":null})",
        R"(["tab\t","quote\"","back\\","ctl\u0001","del\u007f","t\u00e9","slash/",""])",
        R"({"z":{"y":{"x":[true,false,{"w":[[]]}]}},"num":9223372036854775807,"neg":-9223372036854775808})",
        R"(12.0)",
        R"("s")",
    };
    for (const char* text : docs) {
        SCOPED_TRACE(text);
        auto parsed = ParseJsonValue(text);
        ASSERT_TRUE(parsed.ok()) << parsed.error().message;
        // The ordered variant is needed because plain nlohmann::json sorts its keys.
        auto library = nlohmann::ordered_json::parse(text);
        // An indent of -1 prints on one line, while 0 still breaks lines but without indentation.
        for (int indent : {-1, 0, 2, 4}) EXPECT_EQ(parsed.value().Dump(indent), library.dump(indent));
    }
    // Bytes that are not UTF-8 print as U+FFFD instead of failing.
    EXPECT_EQ(JsonValue(std::string("a\xff")).Dump(), "\"a\xef\xbf\xbd\"");
}

// Keys are indexed per object: a repeated key replaces the earlier value in its place, as the ordered
// object's own lookup would, and an object with more keys than the cap is refused.
TEST(JsonReader, RepeatedKeysReplaceInPlaceAndTheKeyCapHolds) {
    // The second "a" overwrites the value in the first slot, so 3 is printed ahead of "b". The
    // nested object follows the same rule for "x".
    auto repeated = ParseJsonValue(R"({"a":1,"b":{"x":1,"x":2},"a":3})");
    ASSERT_TRUE(repeated.ok()) << repeated.error().message;
    EXPECT_EQ(repeated.value().Dump(), R"({"a":3,"b":{"x":2}})");

    std::string many = "{";
    // Builds eleven distinct keys, k0 to k10, with a comma before all but the first. The cap is
    // inclusive: eleven keys pass with a cap of 11 and fail with 10.
    for (int i = 0; i < 11; ++i) many += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    many += "}";
    EXPECT_TRUE(ParseJsonValue(many, {.maxKeysPerObject = 11}).ok());
    auto refused = ParseJsonValue(many, {.maxKeysPerObject = 10});
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("more than 10 keys"), std::string::npos)
        << refused.error().message;
}
