#pragma once
// Writes a Document as one MS-NRBF stream, laid out byte for byte as .NET's BinaryFormatter does.
//
// That means: the root gets id 1 and the id counter is shared with libraries; every id lookup that is
// not a repeat of the previous one advances the counter (which is why ids can skip); a string already
// written is referenced instead of written again; objects a class points at are written after it, in
// the order first met; a second object of an already described class is written as ClassWithId; runs
// of nulls in a string array become one null record.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/serial/nrbf_model.hpp"

namespace engine::nrbf {

struct WriteResult {
    bool ok = true;
    std::string error;  // what in the document could not be written
};

// Keeps its bookkeeping between documents, so that writing with one writer and one output buffer
// allocates nothing once they have grown to the size of the file.
class Writer {
public:
    // Appends the stream to `out`.
    WriteResult Write(const Document& doc, std::vector<std::uint8_t>& out);

    struct Scratch;  // the bookkeeping, reused from one document to the next

    Writer();
    ~Writer();
    Writer(Writer&&) noexcept;
    Writer& operator=(Writer&&) noexcept;

private:
    std::unique_ptr<Scratch> scratch_;
};

// One-off form of Writer::Write.
WriteResult WriteDocument(const Document& doc, std::vector<std::uint8_t>& out);

}  // namespace engine::nrbf
