/*
 * Parses a configuration text and turns it into typed variable updates plus an id. The whole text
 * is parsed before anything is stored, so malformed JSON changes no variable. The walk over "res"
 * then applies members one by one, and a failure part way leaves the earlier updates in place. The
 * helpers hand back a WalkFailure instead of logging it, and the public method logs it in the same
 * form as a parse error.
 */
#include "services/remote_config/json_utils.hpp"

#include <cstdint>
#include <optional>

#include "platform/json/json_reader.hpp"
#include "platform/sdk/dynamic_variable.hpp"

namespace {

using engine::JsonValue;

// {0} is the whole document, {1} the reason and {2} the place; a WalkFailure supplies the last
// two.
constexpr std::string_view kParseError =
    "There was an error trying to parse json \"{0}\". Error was {1} ({2})";
constexpr std::string_view kNoResult =
    "Result field \"res\" could not be found in the JSON string. JSON string given : {0}";
constexpr std::string_view kUnknownType =
    "Cannot recognize standard type {0} : please get in touch with your publishing manager.";

// Why and where the walk over "res" stopped.
struct WalkFailure {
    std::string message;
    std::string where;
};

// Only a to z change, so the bytes of non-ASCII characters pass through as they are: "i_speed"
// becomes "I_SPEED".
std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Keys are counted in characters, not bytes, so a one-letter key in any script is "too short".
std::size_t CharacterCount(std::string_view utf8) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "é" is C3 A9, two bytes,
    // and counts once.
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

WalkFailure WrongType(const std::string& key, const JsonValue& value, std::string_view expected) {
    return {"\"" + key + "\" holds " + std::string(value.TypeName()) + ", expected " + std::string(expected),
            "at res." + key};
}

// Applies the members of "res" in document order. `id` keeps what has been read when the walk fails.
std::optional<WalkFailure> Walk(const JsonValue& res, engine::RemoteConfigStore& store, engine::SdkLog& log,
                                std::string& id) {
    for (const auto& [key, value] : res.Members()) {
        // Compared before upper-casing, so only the exact lower-case key sets the id; "S_ID" falls
        // through to the S_ branch and updates a variable.
        if (key == "s_id") {
            if (!value.IsString()) return WrongType(key, value, "a string");
            id = value.AsString();
            continue;
        }
        // A short key ends the walk, while an unknown prefix further down only logs a warning and
        // moves on.
        if (CharacterCount(key) < 2) {
            return WalkFailure{"key \"" + key + "\" is too short to carry a type prefix", "at res." + key};
        }
        std::string name = UpperAscii(key);
        // A view into name, which must stay unchanged while the prefix is compared.
        std::string_view prefix = std::string_view(name).substr(0, 2);
        if (prefix == "S_") {
            if (!value.IsString()) return WrongType(key, value, "a string");
            engine::DynamicVariable<std::string>::Update(store, name, value.AsString());
        } else if (prefix == "B_") {
            if (!value.IsBool()) return WrongType(key, value, "a boolean");
            engine::DynamicVariable<bool>::Update(store, name, value.AsBool());
        } else if (prefix == "I_") {
            if (!value.IsInteger()) return WrongType(key, value, "an integer");
            engine::DynamicVariable<std::int64_t>::Update(store, name, value.AsInt());
        } else if (prefix == "F_") {
            if (!value.IsNumber()) return WrongType(key, value, "a number");
            engine::DynamicVariable<double>::Update(store, name, value.AsDouble());
        } else {
            log.Warning(kUnknownType, value.TypeName());
        }
    }
    return std::nullopt;
}

}  // namespace

std::string JSONUtils::ExtractIDAndUpdateDynamicVariables(std::string_view json) {
    std::string id(kNoId);
    if (json.empty()) return id;

    // Owns the tree that document, found and res point into, so it has to live until the walk is
    // over.
    engine::JsonReadResult parsed = engine::ParseJsonValue(json);
    if (!parsed) {
        log_->Error(kParseError, json, parsed.error().message, "while reading the text");
        return id;
    }
    const JsonValue& document = parsed.value();
    // A document that is not an object has no "res" member either.
    const JsonValue* found = document.Find("res");
    if (!found) {
        log_->Error(kNoResult, json);
        return id;
    }
    const JsonValue& res = *found;
    if (!res.IsObject()) {
        log_->Error(kParseError, json,
                    "\"res\" holds " + std::string(res.TypeName()) + ", expected an object", "at res");
        return id;
    }
    // With "res" holding s_id "42", i_a 1 and b_x 5, in that order, I_A is updated, the failure is
    // logged at res.b_x and "42" is still returned.
    if (auto failure = Walk(res, *store_, *log_, id)) {
        log_->Error(kParseError, json, failure->message, failure->where);
    }
    return id;
}
