/*
 * Runs each operation as a POSIX call and turns its -1-and-errno convention into a returned error.
 * Open, write and fsync go through Retry, while close, rename and unlink are issued once.
 * FsyncFolder is built from this class's own Fsync and Close, so it follows their error rules.
 */
#include "platform/files/file_ops.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace engine::files {
namespace {

template <class F>
auto Retry(F&& f) {
    decltype(f()) r;
    // errno is tested right after the call, before anything can overwrite it. Any failure other
    // than EINTR ends the loop with errno intact for the caller to read.
    do r = f();
    while (r < 0 && errno == EINTR);
    return r;
}

}  // namespace

int PosixFileOps::CreateExclusive(const std::string& path, int& fd) {
    // O_EXCL makes an existing name an error, so an existing file is never opened or truncated
    // here. On failure fd is left at -1.
    fd = Retry([&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); });
    return fd < 0 ? errno : 0;
}

long PosixFileOps::Write(int fd, const std::uint8_t* data, std::size_t n) {
    ssize_t r = Retry([&] { return ::write(fd, data, n); });
    // A short count is returned as it is; writing the remainder is up to the caller.
    return r < 0 ? -errno : static_cast<long>(r);
}

int PosixFileOps::Fsync(int fd) {
    return Retry([&] { return ::fsync(fd); }) < 0 ? errno : 0;
}

// close is not retried: after EINTR the descriptor is already gone on Linux.
int PosixFileOps::Close(int fd) {
    return ::close(fd) < 0 ? errno : 0;
}

int PosixFileOps::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) < 0 ? errno : 0;
}

int PosixFileOps::Unlink(const std::string& path) {
    return ::unlink(path.c_str()) < 0 ? errno : 0;
}

int PosixFileOps::FsyncFolder(const std::string& path) {
    int fd = Retry([&] { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return errno;
    int err = Fsync(fd);
    // Close runs even when the sync failed, or the descriptor would leak. The sync error takes
    // precedence in the result.
    int closeErr = Close(fd);
    return err ? err : closeErr;
}

int PosixFileOps::ListFolder(const std::string& path, std::vector<std::string>& names) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return errno;
    // Cleared only once the folder is open, so after a failed open the caller's list is unchanged.
    names.clear();
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(dir);
    return 0;
}

}  // namespace engine::files
