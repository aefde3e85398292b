#pragma once
// What a replay must match to play back the same: the build (a hash of the running executable's bytes,
// so any rebuild that changes code counts as another build) and the content (a hash of every file under
// the content folder, by relative path, in path order).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// FNV-1a, 64 bits: quick, and enough to tell two builds or two contents apart.
uint64_t Fnv1a(std::string_view bytes, uint64_t hash = 14695981039346656037ull);
std::string Hex64(uint64_t value);

// Hex digits; "unknown" when the executable cannot be read. The build id is worked out once per process.
std::string BuildId();
std::string ContentHash(const std::filesystem::path& root);

}  // namespace app
