/*
 * A plain value holding both settings, reflected as a record and compared field by field; a
 * default-made one has size 0 and a fully transparent colour, so it needs filling in before it can
 * show text.
 */
#pragma once
// Font size and colour given to the message line with each message.
#include <string_view>

#include "platform/math/color.hpp"
#include "platform/reflect/field_type.hpp"

namespace KelvaneTessal::Core {

struct TessalFontOptions {
    static constexpr std::string_view kRecordName = "TessalFontOptions";

    float size = 0.0f;
    engine::Color color{0.0f, 0.0f, 0.0f, 0.0f};

    TessalFontOptions() = default;
    // The one-argument forms are explicit, so a bare number or colour does not silently become
    // options.
    explicit TessalFontOptions(float size_) : size(size_), color(engine::Color::White()) {}
    explicit TessalFontOptions(engine::Color color_) : size(64.0f), color(color_) {}
    TessalFontOptions(engine::Color color_, float size_) : size(size_), color(color_) {}

    static void Reflect(engine::RecordBuilder<TessalFontOptions>& r) {
        r.Field("size", &TessalFontOptions::size).Field("color", &TessalFontOptions::color);
    }
    bool operator==(const TessalFontOptions&) const = default;
};

}  // namespace KelvaneTessal::Core
