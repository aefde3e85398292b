/*
 * Collects and prints content errors, and spells out places in a JSON document. A JsonPath step
 * knows only its parent, so printing climbs to the root first and writes the steps on the way
 * back.
 */
#include "platform/content/content_error.hpp"

namespace engine {

std::string ContentError::ToString() const {
    std::string s = file;
    // An empty place is left out together with its colon.
    if (!where.empty()) s += ": " + where;
    return s + ": " + message;
}

void ContentErrors::Add(std::string file, std::string where, std::string message) {
    errors_.push_back({std::move(file), std::move(where), std::move(message)});
}

void ContentErrors::Append(const ContentErrors& other) {
    errors_.insert(errors_.end(), other.errors_.begin(), other.errors_.end());
}

std::string ContentErrors::ToString() const {
    std::string s;
    for (const auto& e : errors_) s += e.ToString() + "\n";
    return s;
}

bool ContentErrors::Contains(std::string_view fragment) const {
    for (const auto& e : errors_)
        if (e.ToString().find(fragment) != std::string::npos) return true;
    return false;
}

namespace {
std::string Summary(const ContentErrors& errors) {
    std::string s =
        std::to_string(errors.Size()) + (errors.Size() == 1 ? " content error:\n" : " content errors:\n");
    return s + errors.ToString();
}
}  // namespace

// The base class is built before errors_, so Summary reads the list before it is moved away.
ContentException::ContentException(ContentErrors errors)
    : std::runtime_error(Summary(errors)), errors_(std::move(errors)) {}

// The root adds nothing. Index 2 is stored as 3, leaving 0 to mark a key, so the steps "objects",
// 2 and "a/b" print as "/objects/2/a~1b".
void JsonPath::Append(std::string& out) const {
    if (!parent_) return;
    parent_->Append(out);
    out += '/';
    if (indexPlusOne_ != 0) {
        out += std::to_string(indexPlusOne_ - 1);
        return;
    }
    for (char c : key_) {
        // JSON pointer escapes.
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
}

std::string JsonPath::ToString() const {
    std::string s;
    Append(s);
    return s.empty() ? "/" : s;
}

}  // namespace engine
