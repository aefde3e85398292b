#pragma once
// Whole-file saves that a crash or a full disk cannot destroy, and whole-file reads.
//
// A save goes to a uniquely named temporary file in the same folder; every write is checked, the file
// is fsynced and closed (checked too), renamed over the old file, and the folder is fsynced so the
// rename itself survives a power cut. On any failure before the rename the temporary file is removed
// and the old file is untouched.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/files/file_ops.hpp"

namespace engine::files {

struct FileResult {
    bool ok = true;
    std::string error;  // names the file, the step and the system's reason
};

FileResult WriteFileAtomically(FileOps& ops, const std::string& path, std::span<const std::uint8_t> bytes);

// Whether `name` is one of our temporary files (for `target`'s name, or for any when target is empty).
bool IsTempFileName(const std::string& name, const std::string& target = {});

// Removes temporary files a crashed save left in `folder`. Call at start, before any save is queued.
FileResult RemoveStaleTempFiles(FileOps& ops, const std::string& folder);

struct ReadFileResult {
    enum class Status { Ok, Missing, Error };
    Status status = Status::Ok;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

// Reads a whole file. Files beyond maxBytes are refused rather than loaded.
ReadFileResult ReadWholeFile(const std::string& path, std::size_t maxBytes = 64u << 20);

}  // namespace engine::files
