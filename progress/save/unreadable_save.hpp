#pragma once
// What loading does with a save file it cannot use: the file is moved aside under a dated name (never
// overwritten), the log says why and where it went, and play starts from a fresh record.
#include <string>

// Moves `path` aside and logs a warning naming `record` (what the file holds), the reason and the copy.
// Returns false, after logging an error, when the file could not be moved: the caller must then not
// save over it.
bool KeepUnreadableSave(const std::string& path, const std::string& record, const std::string& why);
