#pragma once
// Names of an enum's values, so content can write enums by name. Declare them next to the enum with
// ARENA_ENUM_NAMES(Type, {"Slide", Type::Slide}, ...).
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

struct EnumEntry {
    std::string_view name;
    int64_t value;
};

template <class E>
struct EnumTraits;  // specialise with: static std::span<const EnumEntry> Entries();

}  // namespace engine

#define ARENA_ENUM_NAMES(Type, ...)                                   \
    template <>                                                       \
    struct engine::EnumTraits<Type> {                                 \
        static std::span<const engine::EnumEntry> Entries() {         \
            static const engine::EnumEntry entries[] = {__VA_ARGS__}; \
            return entries;                                           \
        }                                                             \
    }
