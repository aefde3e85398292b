#include "app/build_identity.hpp"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstring>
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

// The linker's build id of the executable (a hash of everything it linked), when it wrote one.
std::string LinkerBuildId() {
    std::string id;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) -> int {
            // The first object is the executable itself.
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_NOTE) continue;
                const char* at = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
                const char* end = at + ph.p_memsz;
                while (at + sizeof(ElfW(Nhdr)) <= end) {
                    const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
                    const char* name = at + sizeof(ElfW(Nhdr));
                    const char* desc = name + ((note->n_namesz + 3) & ~3u);
                    if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
                        std::memcmp(name, "GNU", 4) == 0) {
                        auto* text = static_cast<std::string*>(out);
                        for (unsigned k = 0; k < note->n_descsz; ++k) {
                            char hex[3];
                            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(desc[k]));
                            *text += hex;
                        }
                        return 1;
                    }
                    at = desc + ((note->n_descsz + 3) & ~3u);
                }
            }
            return 1;
        },
        &id);
    return id;
}

}  // namespace

std::string BuildId() {
    // The executable does not change while it runs: work it out once per process (and before `arena sim`
    // forks its matches, once for all of them). The linker's id costs nothing; without one, the bytes of
    // the executable are hashed.
    static const std::string id = [] {
        std::string linker = LinkerBuildId();
        if (!linker.empty()) return linker;
        uint64_t hash = Fnv1a("");
        return HashFile("/proc/self/exe", hash) ? Hex64(hash) : std::string("unknown");
    }();
    return id;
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
