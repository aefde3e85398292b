#pragma once
// One record kept in its own file of the data folder (base name + ".save"), loaded on first use and
// stamped with the times it was last loaded and saved. Used for the analytics bookkeeping. A missing
// file yields a fresh record; an unreadable one is moved aside (logged) and a fresh record used.
//
// Saving works as SaveManager's does: the record is serialised at once and made durable by the SDK
// services' writer thread, atomically, without the frame waiting for the disk.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/atomic_file.hpp"
#include "platform/sdk/sdk_services.hpp"
#include "progress/save/save_codec.hpp"
#include "progress/save/unreadable_save.hpp"
#include "progress/save/wall_clock.hpp"

// How a record type is read from its file; one specialisation per record kept in a GameSave.
template <class T>
struct GameSaveCodec;

template <>
struct GameSaveCodec<AnalyticsSave> {
    // `why` is set when a present file was not used.
    static AnalyticsSave Load(SaveFileState state, std::span<const std::uint8_t> bytes, std::int64_t now,
                              std::string& why) {
        return LoadAnalyticsSave(state, bytes, now, &why);
    }
};

template <class T>
class GameSave {
public:
    explicit GameSave(std::string saveName) : saveName_(std::move(saveName)) {}

    const std::string& SaveName() const { return saveName_; }
    // The loaded record; null until Load.
    T* Data() const { return data_.get(); }

    // The record, read from the file on first use.
    T& Load() {
        if (!data_) data_ = load();
        return *data_;
    }

    // Stamps LastSaveTime and queues the record for a durable write. Loads first if nothing is loaded.
    void Save() {
        T& data = Load();
        data.LastSaveTime = WallClock::NowKindTagged();
        engine::SdkServices* services = engine::SdkServices::Current();
        const std::string& path = getSavePath();
        if (!services || path.empty() || path == blockedPath_) return;
        encoder_.Encode(data, bytes_);
        services->SubmitSave(path, bytes_);
    }

    // Forgets the record and deletes the file (after any save still queued for it).
    void Clear() {
        data_.reset();
        engine::SdkServices* services = engine::SdkServices::Current();
        const std::string& path = getSavePath();
        if (!services || path.empty()) return;
        services->FlushSaves();
        services->FileOps().Unlink(path);
    }

private:
    // Made once per data folder: saves should not build strings.
    const std::string& getSavePath() {
        engine::SdkServices* services = engine::SdkServices::Current();
        if (!services) {
            pathFolder_.clear();
            path_.clear();
        } else if (services->DataFolder() != pathFolder_ || path_.empty()) {
            pathFolder_ = services->DataFolder();
            path_ = services->DataPath(SaveFileName(saveName_));
        }
        return path_;
    }

    std::unique_ptr<T> load() {
        SaveFileState state = SaveFileState::Missing;
        engine::files::ReadFileResult read;
        const std::string& path = getSavePath();
        if (!path.empty()) {
            if (engine::SdkServices* services = engine::SdkServices::Current()) services->FlushSaves();
            read = engine::files::ReadWholeFile(path);
            if (read.status == engine::files::ReadFileResult::Status::Ok) state = SaveFileState::Present;
            if (read.status == engine::files::ReadFileResult::Status::Error)
                state = SaveFileState::Unreadable;
        }
        std::string why;
        auto record =
            std::make_unique<T>(GameSaveCodec<T>::Load(state, read.bytes, WallClock::NowKindTagged(), why));
        if (state == SaveFileState::Unreadable && why.empty()) why = read.error;
        if (!why.empty())
            blockedPath_ = KeepUnreadableSave(path, saveName_ + " record", why) ? std::string() : path;
        return record;
    }

    std::string saveName_;
    std::unique_ptr<T> data_;
    SaveEncoder encoder_;
    std::vector<std::uint8_t> bytes_;  // reused by every save
    std::string path_;
    std::string pathFolder_;
    std::string blockedPath_;  // unreadable and could not be moved aside: never saved over
};
