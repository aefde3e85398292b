#pragma once
// Errors found in authored content. Each names the file (a path under content/), where in it (a JSON
// pointer such as /objects/2/behaviours/0/fields/Speed, or a line and column for malformed JSON) and
// what was expected. Loading collects every error it can find before giving up, so one run of the
// check lists them all.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ContentError {
    std::string file;
    std::string where;
    std::string message;
    std::string ToString() const;
};

class ContentErrors {
public:
    void Add(std::string file, std::string where, std::string message);
    void Append(const ContentErrors& other);
    bool Empty() const { return errors_.empty(); }
    size_t Size() const { return errors_.size(); }
    const std::vector<ContentError>& All() const { return errors_; }
    // One error per line.
    std::string ToString() const;
    bool Contains(std::string_view fragment) const;

private:
    std::vector<ContentError> errors_;
};

// Thrown by scene builders: the scene does not load, and every error found is in it.
class ContentException : public std::runtime_error {
public:
    explicit ContentException(ContentErrors errors);
    const ContentErrors& Errors() const { return errors_; }

private:
    ContentErrors errors_;
};

// A place in a JSON document, kept as a chain of keys and indexes on the stack while reading and spelled
// out only when an error needs it. A child must not outlive its parent.
class JsonPath {
public:
    JsonPath() = default;
    JsonPath Key(std::string_view key) const { return JsonPath(this, key, 0); }
    JsonPath Index(size_t index) const { return JsonPath(this, {}, index + 1); }
    // A JSON pointer ("/objects/0/name"); "/" for the whole document.
    std::string ToString() const;

private:
    JsonPath(const JsonPath* parent, std::string_view key, size_t indexPlusOne)
        : parent_(parent), key_(key), indexPlusOne_(indexPlusOne) {}
    void Append(std::string& out) const;

    const JsonPath* parent_ = nullptr;
    std::string_view key_;
    size_t indexPlusOne_ = 0;  // 0: a key (or the root when there is no parent)
};

}  // namespace engine
