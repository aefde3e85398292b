#pragma once
// The two save records to and from their MS-NRBF bytes, and what loading does with a missing or
// malformed file.
//
// The bytes are what .NET's BinaryFormatter writes for these classes (members of the class, then of
// its base; lists with their whole backing array). Reading accepts any library name and member order,
// ignores unknown members and leaves missing ones at their construction values; anything else wrong
// (a truncated stream, a member of the wrong type, a root of another class) is an error.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial/nrbf_model.hpp"
#include "platform/serial/nrbf_writer.hpp"
#include "progress/save/analytics_save.hpp"
#include "progress/save/save_data.hpp"

// The library our files name as the records' home.
inline constexpr std::string_view kSaveLibraryName =
    "Arena, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

template <class Record>
struct SaveDecodeResult {
    std::optional<Record> record;
    std::string error;  // "offset N: what", when record is empty
};

// Serialises records again and again with the same documents and bookkeeping: once its buffers have
// grown to a record's size it allocates nothing, so a save can run inside a contact callback.
class SaveEncoder {
public:
    // Replaces the contents of `out`, keeping its capacity.
    void Encode(const SaveData& data, std::vector<std::uint8_t>& out);
    void Encode(const AnalyticsSave& data, std::vector<std::uint8_t>& out);

private:
    engine::nrbf::Document saveDoc_;
    engine::nrbf::Document analyticsDoc_;
    engine::nrbf::Writer writer_;
};

std::vector<std::uint8_t> EncodeSaveData(const SaveData& data);
// Replaces the contents of `out`, keeping its capacity.
void EncodeSaveData(const SaveData& data, std::vector<std::uint8_t>& out);
SaveDecodeResult<SaveData> DecodeSaveData(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> EncodeAnalyticsSave(const AnalyticsSave& data);
void EncodeAnalyticsSave(const AnalyticsSave& data, std::vector<std::uint8_t>& out);
SaveDecodeResult<AnalyticsSave> DecodeAnalyticsSave(std::span<const std::uint8_t> bytes);

// What looking for a save file found.
enum class SaveFileState { Missing, Present, Unreadable };

struct SaveDataLoad {
    SaveData record;
    std::vector<std::string> log;       // the debug log lines of the load, in order
    std::vector<std::string> warnings;  // values of the file the game cannot use, and what they became
    std::string error;                  // why the file was not used, if it was present
};

// Brings a record's values into what the game can play: a level from 0 to SaveData::kMaxLevel, money
// of 0 or more. Returns one line per changed field, naming it, its value and what it became.
std::vector<std::string> ClampSaveData(SaveData& data);

// Why `save set` refuses a value the game would clamp on load; empty when the value is usable.
std::string SaveDataFieldProblem(const SaveData& data);

// Loading the progress record: the file's record, or on a missing or bad file a fresh one (Init);
// either way lastLaunchDate is stamped with `nowBinary`. A file's unusable values are clamped
// (ClampSaveData) and listed in `warnings`. Writes nothing.
SaveDataLoad LoadSaveData(SaveFileState state, std::span<const std::uint8_t> bytes, std::int64_t nowBinary);

// Loading the analytics record: the file's record or a fresh one; LastLoadTime = nowBinary. When a
// present file is not used and `why` is given, it receives the reason.
AnalyticsSave LoadAnalyticsSave(SaveFileState state, std::span<const std::uint8_t> bytes,
                                std::int64_t nowBinary, std::string* why = nullptr);

// The file name of a record: base name + ".save".
std::string SaveFileName(std::string_view baseName);
