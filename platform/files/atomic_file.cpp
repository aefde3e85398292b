/*
 * Replaces files whole, clears up after interrupted saves and reads files back with a size limit.
 * WriteFileAtomically fills a temporary file beside the target and renames it over the target only
 * once its data is synced and closed. TempName and IsTempFileName must agree on the marker and
 * digit count, since RemoveStaleTempFiles deletes by that pattern. Writing goes through FileOps,
 * while ReadWholeFile calls the system directly.
 */
#include "platform/files/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace engine::files {
namespace {

constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::size_t kTempSuffixDigits = 16;

std::string Reason(int err) {
    return std::strerror(err);
}

FileResult Failure(const std::string& path, const char* step, int err) {
    return {false, path + ": " + step + " failed: " + Reason(err)};
}

std::string Folder(const std::string& path) {
    // A bare file name such as "save.dat" has no parent path, so "." stands for its folder.
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string TempName(const std::string& path) {
    // Fresh entropy per name: two processes or threads never share a sequence.
    std::random_device entropy;
    static constexpr char hex[] = "0123456789abcdef";
    std::uint64_t r = (static_cast<std::uint64_t>(entropy()) << 32) | entropy();
    std::string name = path;
    name += kTempMarker;
    for (std::size_t i = 0; i < kTempSuffixDigits; ++i, r >>= 4) name += hex[r & 15];
    return name;
}

// A failed save leaves the old file as it was; say so only when there is one.
FileResult WithPrevious(const std::string& path, FileResult r) {
    std::error_code ec;
    r.error += std::filesystem::exists(path, ec) ? " (previous file kept)" : " (there was no previous file)";
    return r;
}

}  // namespace

bool IsTempFileName(const std::string& name, const std::string& target) {
    // Searches from the end because the target's own name may contain the marker. For "a.dat.tmp-"
    // plus 16 digits, at is 5 and 26 - 5 - 5 leaves the required 16.
    auto at = name.rfind(kTempMarker);
    if (at == std::string::npos || at == 0) return false;
    if (name.size() - at - kTempMarker.size() != kTempSuffixDigits) return false;
    for (std::size_t i = at + kTempMarker.size(); i < name.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return target.empty() || name.compare(0, at, target) == 0;
}

FileResult WriteFileAtomically(FileOps& ops, const std::string& path, std::span<const std::uint8_t> bytes) {
    std::string temp;
    int fd = -1;
    // Only a name collision earns another try, with a new random name; any other error, or a ninth
    // collision, ends the save.
    for (int attempt = 0;; ++attempt) {
        temp = TempName(path);
        int err = ops.CreateExclusive(temp, fd);
        if (err == 0) break;
        // The temporary name is random and means nothing to whoever reads the log: name the save.
        if (err != EEXIST || attempt == 8)
            return WithPrevious(path, Failure(path, "creating its temporary file", err));
    }
    // Shared exit for failures once the temporary file exists: closes it if still open, deletes
    // it, and reports the failed step against the real path.
    auto abandon = [&](const char* step, int err) {
        if (fd >= 0) ops.Close(fd);
        ops.Unlink(temp);
        return WithPrevious(path, Failure(path, step, err));
    };
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // A write may take only part of the data, so the pointer and count move by what was
        // accepted. A negative result is an error number with its sign flipped.
        long n = ops.Write(fd, p, left);
        if (n < 0) return abandon("writing", static_cast<int>(-n));
        if (n == 0) return abandon("writing", ENOSPC);  // no progress: treat as a full disk
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Must come before the rename: otherwise a power cut could leave the target's name on a file
    // whose data never reached the disk.
    if (int err = ops.Fsync(fd)) return abandon("syncing", err);
    int closeErr = ops.Close(fd);
    // Keeps abandon from closing the descriptor a second time if the close or the rename fails.
    fd = -1;
    if (closeErr) return abandon("closing", closeErr);
    if (int err = ops.Rename(temp, path)) return abandon("renaming into place", err);
    // The new file is in place; without this sync the rename may not survive a power cut.
    if (int err = ops.FsyncFolder(Folder(path))) return Failure(Folder(path), "syncing the folder", err);
    return {};
}

FileResult RemoveStaleTempFiles(FileOps& ops, const std::string& folder) {
    std::vector<std::string> names;
    if (int err = ops.ListFolder(folder, names))
        return err == ENOENT ? FileResult{} : Failure(folder, "listing", err);
    FileResult result;
    for (const std::string& name : names) {
        if (!IsTempFileName(name)) continue;
        std::string full = (std::filesystem::path(folder) / name).string();
        // Carries on after a failure but reports only the first one. A file that has already
        // vanished is no failure.
        if (int err = ops.Unlink(full); err && err != ENOENT && result.ok)
            result = Failure(full, "removing", err);
    }
    return result;
}

ReadFileResult ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    ReadFileResult r;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.status = errno == ENOENT ? ReadFileResult::Status::Missing : ReadFileResult::Status::Error;
        r.error = path + ": opening failed: " + Reason(errno);
        return r;
    }
    // Callers build the message before this runs, so the errno in it is from the failed call and
    // not from close.
    auto fail = [&](const std::string& what) {
        ::close(fd);
        r.status = ReadFileResult::Status::Error;
        r.error = path + ": " + what;
        r.bytes.clear();
        return r;
    };
    struct stat st {};
    if (::fstat(fd, &st) < 0) return fail("stat failed: " + Reason(errno));
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return fail("file of " + std::to_string(st.st_size) + " bytes is larger than " +
                    std::to_string(maxBytes));
    r.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // With the default limit, a 10-byte file is read in one go, then the buffer grows to 4106 so
    // that a further read can return 0 and confirm the end; the resize after the loop trims it
    // back to 10.
    for (;;) {
        if (got == r.bytes.size()) {
            // The file may have grown since fstat; read on in steps up to the limit.
            if (r.bytes.size() >= maxBytes) break;
            r.bytes.resize(std::min(maxBytes, r.bytes.size() + 4096));
        }
        ssize_t n = ::read(fd, r.bytes.data() + got, r.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("reading failed: " + Reason(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    r.bytes.resize(got);
    ::close(fd);
    return r;
}

}  // namespace engine::files
