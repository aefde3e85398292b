#pragma once
// Writes a Document as one MS-NRBF stream, laid out byte for byte as .NET's BinaryFormatter does.
//
// That means: the root gets id 1 and the id counter is shared with libraries; every id lookup that is
// not a repeat of the previous one advances the counter (which is why ids can skip); a string already
// written is referenced instead of written again; objects a class points at are written after it, in
// the order first met; a second object of an already described class is written as ClassWithId; runs
// of nulls in a string array become one null record.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/serial/nrbf_model.hpp"

namespace engine::nrbf {

struct WriteResult {
    bool ok = true;
    std::string error;  // what in the document could not be written
};

// Appends the stream to `out` (which keeps its capacity, so a reused buffer allocates nothing).
WriteResult WriteDocument(const Document& doc, std::vector<std::uint8_t>& out);

}  // namespace engine::nrbf
