#include "platform/json/json_reader.hpp"

#include "platform/json/detail/json_dom.hpp"
#include "platform/json/json_text_place.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// Builds the document through nlohmann's SAX interface instead of its DOM parser so that we see every
// number as it is read (to fold unsigned values into int64), can refuse deep nesting before building it,
// and get a byte offset for every kind of failure without exceptions crossing our interface.
class DomBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    DomBuilder(std::string_view text, const JsonReadOptions& options) : text_(text), options_(options) {}

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) {
        // Integers beyond int64 do not fit the reader's integer type; keep them as the nearest double.
        if (v > static_cast<number_unsigned_t>(std::numeric_limits<number_integer_t>::max())) {
            return Put(Json(static_cast<number_float_t>(v)));
        }
        return Put(Json(static_cast<number_integer_t>(v)));
    }
    bool number_float(number_float_t v, const string_t&) { return Put(Json(v)); }
    bool string(string_t& v) { return Put(Json(std::move(v))); }
    bool binary(binary_t&) { return false; }  // never produced by the JSON input format

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(string_t& k) {
        if (keyIndex_[stack_.size() - 1].size() >= options_.maxKeysPerObject) {
            tooManyKeys_ = true;
            return false;
        }
        pendingKey_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& ex) {
        // nlohmann counts the characters read, the offending one included; we name its offset.
        error_.byte = std::min(position > 0 ? position - 1 : 0, text_.size());
        error_.message = Describe(ex.what(), error_.byte, text_);
        failed_ = true;
        return false;
    }

    bool failed() const { return failed_; }
    bool tooDeep() const { return tooDeep_; }
    bool tooManyKeys() const { return tooManyKeys_; }
    JsonError TakeError() {
        if (error_.message.empty()) error_.message = "invalid JSON";
        return std::move(error_);
    }
    Json TakeRoot() { return std::move(root_); }

private:
    static std::string Describe(std::string_view what, std::size_t byte, std::string_view text) {
        // nlohmann's message starts "[json.exception.parse_error.101] parse error at line 1, column 6: ";
        // the id helps nobody reading a log, and we give the position ourselves, as a byte offset first.
        if (auto close = what.find("] "); what.starts_with("[json.exception.") && close != what.npos) {
            what.remove_prefix(close + 2);
        }
        if (auto colon = what.find(": "); what.starts_with("parse error") && colon != what.npos) {
            what.remove_prefix(colon + 2);
        }
        return "invalid JSON at byte " + std::to_string(byte) + " (" + JsonTextPlace(text, byte) +
               "): " + std::string(what);
    }

    // Places a finished value into the current container (or as the root) and returns where it went.
    Json* Insert(Json&& value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // The ordered object looks keys up one by one; an answer with tens of thousands of keys would
        // cost their square. Each open object keeps its own index instead, and a repeated key replaces
        // the earlier value in place, as the object's own lookup would.
        auto& members = static_cast<OrderedMembers&>(parent.get_ref<Json::object_t&>());
        auto& index = keyIndex_[stack_.size() - 1];
        auto [it, fresh] = index.try_emplace(pendingKey_, members.size());
        if (!fresh) {
            members[it->second].second = std::move(value);
            return &members[it->second].second;
        }
        members.emplace_back(std::move(pendingKey_), std::move(value));
        return &members.back().second;
    }

    bool Put(Json&& value) {
        Insert(std::move(value));
        return true;
    }

    bool Open(Json&& container) {
        if (stack_.size() >= options_.maxDepth) {
            tooDeep_ = true;
            return false;
        }
        stack_.push_back(Insert(std::move(container)));
        if (keyIndex_.size() < stack_.size()) keyIndex_.resize(stack_.size());
        keyIndex_[stack_.size() - 1].clear();
        return true;
    }

    bool Close() {
        keyIndex_[stack_.size() - 1].clear();
        stack_.pop_back();
        return true;
    }

    std::string_view text_;
    const JsonReadOptions& options_;
    Json root_;
    using OrderedMembers = std::vector<std::pair<const std::string, Json>>;
    std::vector<Json*> stack_;
    // Per open object (by depth): its keys and where each sits.
    std::vector<std::unordered_map<std::string, std::size_t>> keyIndex_;
    std::string pendingKey_;
    JsonError error_;
    bool failed_ = false;
    bool tooDeep_ = false;
    bool tooManyKeys_ = false;
};

}  // namespace

JsonParseResult ParseJson(std::string_view text, const JsonReadOptions& options) {
    DomBuilder builder(text, options);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                             /*strict=*/true);
    } catch (const std::exception& ex) {
        // The SAX path reports errors through parse_error; this only catches allocation failures and the
        // like, which must not escape to callers either.
        return JsonParseResult::Failure({std::string("JSON reader failed: ") + ex.what(), 0});
    }
    if (builder.tooDeep()) {
        std::size_t byte = FirstTooDeep(text, options.maxDepth);
        return JsonParseResult::Failure({"invalid JSON at byte " + std::to_string(byte) +
                                             ": nested deeper than " + std::to_string(options.maxDepth) +
                                             " levels",
                                         byte});
    }
    if (builder.tooManyKeys())
        return JsonParseResult::Failure(
            {"invalid JSON: an object has more than " + std::to_string(options.maxKeysPerObject) + " keys",
             0});
    if (!ok || builder.failed()) return JsonParseResult::Failure(builder.TakeError());
    return JsonParseResult::Success(builder.TakeRoot());
}

std::string_view JsonTypeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "object";
        case Json::value_t::array:
            return "array";
        case Json::value_t::string:
            return "string";
        case Json::value_t::boolean:
            return "boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "integer";
        case Json::value_t::number_float:
            return "double";
        case Json::value_t::binary:
            return "binary";
        case Json::value_t::discarded:
            return "discarded";
    }
    return "unknown";
}

}  // namespace engine
