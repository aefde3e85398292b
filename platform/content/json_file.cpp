#include "platform/content/detail/json_file.hpp"

#include "platform/content/renamed_words.hpp"
#include "platform/json/json_text_place.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

bool IsValidContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    if (path.size() < 6 || path.substr(path.size() - 5) != ".json") return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(s).str();
}

namespace {

// Content never nests deeper than this; a deeper file is refused at the bracket that goes too far, so
// nothing that reads the document later (the bot trees recurse) can run out of stack.
constexpr std::size_t kMaxContentDepth = 256;

// Builds the document through the library's event interface: every failure, a number too large for a
// double included, comes back with its byte offset instead of as an exception, and nesting is capped
// before it is built.
class ContentDomBuilder {
public:
    using Json = nlohmann::json;
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return Put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) { return Put(Json(v)); }
    bool string(string_t& v) { return Put(Json(std::move(v))); }
    bool binary(binary_t&) { return false; }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::json::exception& ex) {
        // The library counts the characters read, the offending one included.
        failedAt_ = position > 0 ? position - 1 : 0;
        // A number too large is named where it starts, not at its last digit.
        if (ex.id == 406 && !token.empty() && failedAt_ + 1 >= token.size()) failedAt_ -= token.size() - 1;
        message_ = ex.what();
        // Its message starts "[json.exception.parse_error.101] parse error at line 1, column 6: ".
        if (auto close = message_.find("] ");
            message_.starts_with("[json.exception.") && close != std::string::npos)
            message_.erase(0, close + 2);
        if (auto colon = message_.find(": ");
            message_.starts_with("parse error") && colon != std::string::npos)
            message_.erase(0, colon + 2);
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    std::size_t failedAt() const { return failedAt_; }
    const std::string& message() const { return message_; }
    Json TakeRoot() { return std::move(root_); }

private:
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
        Json& slot = parent[key_];
        slot = std::move(value);
        return &slot;
    }
    bool Put(Json&& value) {
        Insert(std::move(value));
        return true;
    }
    bool Open(Json&& container) {
        if (stack_.size() >= kMaxContentDepth) {
            tooDeep_ = true;
            return false;
        }
        stack_.push_back(Insert(std::move(container)));
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    Json root_;
    std::vector<Json*> stack_;
    std::string key_;
    std::size_t failedAt_ = 0;
    std::string message_;
    bool tooDeep_ = false;
};

}  // namespace

std::optional<ContentDocument> ParseJson(std::string_view text, const std::string& file,
                                         ContentErrors& errors) {
    ContentDomBuilder builder;
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                       nlohmann::json::input_format_t::json,
                                       /*strict=*/true);
    } catch (const std::exception& e) {
        // Only allocation failures and the like get here; they must not take the process down either.
        errors.Add(file, "line 1, column 1", std::string("could not be read: ") + e.what());
        return std::nullopt;
    }
    if (builder.tooDeep()) {
        errors.Add(file, JsonTextPlace(text, FirstTooDeep(text, kMaxContentDepth)),
                   "nested deeper than " + std::to_string(kMaxContentDepth) + " levels");
        return std::nullopt;
    }
    if (!ok) {
        errors.Add(file, JsonTextPlace(text, std::min(builder.failedAt(), text.size())),
                   "malformed JSON: " + builder.message());
        return std::nullopt;
    }
    return ContentDocument(builder.TakeRoot());
}

std::string RenamedHint(const nlohmann::json& v) {
    return v.is_string() ? RenamedWordHint(v.get_ref<const std::string&>()) : std::string();
}

std::string DescribeJson(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::string:
            return "the string " + v.dump();
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "the number " + v.dump();
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "a list";
        default:
            return "an unreadable value";
    }
}

}  // namespace engine
