#pragma once
// The handful of file-system calls a durable save makes, behind an interface so that tests can make
// any one of them fail (no space at write, at fsync, at close; a read-only folder) and check that the
// previous save survives. Errors are errno values: 0 is success.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::files {

class FileOps {
public:
    virtual ~FileOps() = default;

    // Creates a new file for writing; fails with EEXIST if it exists.
    virtual int CreateExclusive(const std::string& path, int& fd) = 0;
    // Writes up to n bytes; returns the count written (possibly short) or -errno.
    virtual long Write(int fd, const std::uint8_t* data, std::size_t n) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Unlink(const std::string& path) = 0;
    // Makes the folder's entries (a rename into it) durable.
    virtual int FsyncFolder(const std::string& path) = 0;
    virtual int ListFolder(const std::string& path, std::vector<std::string>& names) = 0;
};

// The real calls, retried on EINTR.
class PosixFileOps final : public FileOps {
public:
    int CreateExclusive(const std::string& path, int& fd) override;
    long Write(int fd, const std::uint8_t* data, std::size_t n) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;
    int FsyncFolder(const std::string& path) override;
    int ListFolder(const std::string& path, std::vector<std::string>& names) override;
};

}  // namespace engine::files
