/*
 * Checks the exact text a chained JSON writer produces, with default and custom separators, and
 * that calls which would break JSON's grammar throw a logic_error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/json/json_writer.hpp"

using engine::JsonWriter;

TEST(JsonWriter, NestsObjectsAndArraysWithTheChosenSeparators) {
    JsonWriter spaced;
    spaced.BeginObject().Key("name").String("a \"b\"\n").Key("list").BeginArray();
    spaced.Int(-3).Bool(true).Null().BeginObject().EndObject().BeginArray().EndArray().EndArray();
    // Fixed keeps trailing zeros, so 2.5 with four decimals gives 2.5000. JSON has no NaN, so that
    // value becomes null.
    spaced.Key("t").Fixed(2.5, 4).Key("bad").Fixed(std::nan(""), 2).EndObject();
    EXPECT_EQ(spaced.Text(),
              R"({"name": "a \"b\"\n", "list": [-3, true, null, {}, []], "t": 2.5000, "bad": null})");
    EXPECT_TRUE(spaced.Complete());

    // The item separator comes first, then the one between key and value.
    JsonWriter compact(JsonWriter::Style{",", ":"});
    compact.BeginArray().Int(1).BeginObject().Key("k").Int(2).EndObject().EndArray();
    EXPECT_EQ(compact.Text(), R"([1,{"k":2}])");
}

TEST(JsonWriter, RefusesTextThatWouldNotBeJson) {
    using Step = void (*)(JsonWriter&);
    // Lambdas without captures convert to plain function pointers, which lets them share one
    // array.
    const Step misuses[] = {
        [](JsonWriter& w) { w.BeginObject().Int(1); },             // a value with no key
        [](JsonWriter& w) { w.BeginArray().Key("k"); },            // a key in an array
        [](JsonWriter& w) { w.BeginObject().Key("a").Key("b"); },  // two keys in a row
        [](JsonWriter& w) { w.BeginObject().Key("a").EndObject(); },
        [](JsonWriter& w) { w.BeginArray().EndObject(); },
        [](JsonWriter& w) { w.EndArray(); },
        [](JsonWriter& w) { w.Int(1).Int(2); },  // two top values
    };
    for (size_t i = 0; i < std::size(misuses); ++i) {
        // A fresh writer for each case keeps one misuse from causing the next throw.
        JsonWriter w;
        EXPECT_THROW(misuses[i](w), std::logic_error) << "case " << i;
    }
}
