// libFuzzer target: the MS-NRBF reader and both save-record decoders on arbitrary bytes. Any crash,
// sanitizer report or hang is a fault; an error result is the expected outcome for most inputs.
// fuzz-sources: platform/serial/*.cpp platform/text/*.cpp progress/save/save_codec.cpp progress/save/save_data.cpp progress/save/analytics_save.cpp
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/serial/nrbf_reader.hpp"
#include "progress/save/save_codec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    engine::nrbf::ReadOptions any;
    engine::nrbf::ReadResult r = engine::nrbf::ReadDocument(bytes, any);
    if (r.document) {
        // Walk what was decoded the way a record codec would, through every reference.
        for (const auto& object : r.document->objects)
            if (const auto* c = std::get_if<engine::nrbf::ClassObject>(&object))
                for (const auto& m : c->members)
                    (void)r.document->ClassAt(m.value), (void)r.document->ArrayAt(m.value);
    }
    // Whatever was read must write back and read again to the same bytes (bytes, not fields, so
    // that a NaN compares equal to itself).
    auto save = DecodeSaveData(bytes);
    if (save.record) {
        auto written = EncodeSaveData(*save.record);
        auto again = DecodeSaveData(written);
        if (!again.record || EncodeSaveData(*again.record) != written) __builtin_trap();
    }
    auto analytics = DecodeAnalyticsSave(bytes);
    if (analytics.record) {
        auto written = EncodeAnalyticsSave(*analytics.record);
        auto again = DecodeAnalyticsSave(written);
        if (!again.record || EncodeAnalyticsSave(*again.record) != written) __builtin_trap();
    }
    return 0;
}
