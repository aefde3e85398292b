#include "app/build_identity.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace app {

uint64_t Fnv1a(std::string_view bytes, uint64_t hash) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Hex64(uint64_t value) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value));
    return buf;
}

namespace {
bool HashFile(const std::filesystem::path& file, uint64_t& hash) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::vector<char> buf(1 << 16);
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        hash = Fnv1a(std::string_view(buf.data(), static_cast<size_t>(in.gcount())), hash);
    }
    return true;
}
}  // namespace

std::string BuildId() {
    uint64_t hash = Fnv1a("");
    return HashFile("/proc/self/exe", hash) ? Hex64(hash) : "unknown";
}

std::string ContentHash(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(std::filesystem::relative(it->path(), root, ec));
    std::sort(files.begin(), files.end());
    uint64_t hash = Fnv1a("");
    for (const auto& f : files) {
        hash = Fnv1a(f.generic_string(), hash);
        hash = Fnv1a(std::string_view("\0", 1), hash);
        HashFile(root / f, hash);
    }
    return Hex64(hash);
}

}  // namespace app
