/*
 * Moves the progress record between memory, its file and the services' writer. Loading, saving and
 * clearing all take the path from GetSavePath, which caches it against the folder and name it was
 * built from. Loading and clearing drain queued writes before they touch the file, so neither
 * overlaps a save still under way; saving only encodes and queues.
 */
#include "progress/save/save_manager.hpp"

#include <cerrno>
#include <cstring>

#include "platform/files/atomic_file.hpp"
#include "platform/sdk/sdk_services.hpp"
#include "progress/save/wall_clock.hpp"

void SaveManager::Reflect(engine::TypeBuilder<SaveManager>& t) {
    t.Field("saveName", &SaveManager::saveName);
    t.Field("ClearOnStart", &SaveManager::ClearOnStart);
}

void SaveManager::OnCreate() {
    engine::MakePersistent(Instance().Obj());
}

const std::string& SaveManager::GetSavePath() {
    engine::SdkServices* services = engine::SdkServices::Current();
    static const std::string kNoFolder;
    const std::string& folder = services ? services->DataFolder() : kNoFolder;
    // Both parts are compared because either can change between calls: saveName is a public field,
    // and the services may come or go. Without services the folder is empty and so is the path.
    if (folder != savePathFolder_ || saveName != savePathName_) {
        savePath_ = services ? services->DataPath(SaveFileName(saveName)) : std::string();
        savePathFolder_ = folder;
        savePathName_ = saveName;
    }
    return savePath_;
}

std::unique_ptr<SaveDataBase> SaveManager::LoadGame() {
    const std::string& path = GetSavePath();
    // A save still on its way to the disk is part of the file as far as the game is concerned.
    if (engine::SdkServices* services = engine::SdkServices::Current()) services->FlushSaves();

    // An empty path leaves this at Missing, so without a data folder the game starts on a fresh
    // record and no read is tried.
    SaveFileState state = SaveFileState::Missing;
    engine::files::ReadFileResult read;
    if (!path.empty()) {
        read = engine::files::ReadWholeFile(path);
        if (read.status == engine::files::ReadFileResult::Status::Ok) state = SaveFileState::Present;
        if (read.status == engine::files::ReadFileResult::Status::Error) state = SaveFileState::Unreadable;
    }
    SaveDataLoad load = LoadSaveData(state, read.bytes, WallClock::NowKindTagged());
    for (const std::string& line : load.log) engine::Log::Debug(line);
    if (!load.error.empty()) {
        // A failed read is explained by the reader's error; the loader's error covers bytes that
        // were read but rejected.
        std::string why = state == SaveFileState::Unreadable ? read.error : load.error;
        engine::Log::Warning(path + ": not a readable progress record (" + why + "); starting a new one");
    }
    return std::make_unique<SaveData>(std::move(load.record));
}

bool SaveManager::SaveGame(const SaveDataBase& data) {
    // Null when the object is some other SaveDataBase, for which the encoder has no overload.
    const auto* record = dynamic_cast<const SaveData*>(&data);
    engine::SdkServices* services = engine::SdkServices::Current();
    if (!record) {
        engine::Log::Error("SaveManager.SaveGame: only SaveData records can be saved; nothing written");
        return true;
    }
    const std::string& path = GetSavePath();
    if (!services || path.empty()) {
        engine::Log::Error("SaveManager.SaveGame: no data folder; progress not saved");
        return true;
    }
    encoder_.Encode(*record, bytes_);
    services->SubmitSave(path, bytes_);
    return true;
}

void SaveManager::Flush() {
    if (engine::SdkServices* services = engine::SdkServices::Current()) services->FlushSaves();
}

void SaveManager::ClearSaves() {
    engine::Log::Debug("clear saves");
    // Dropped before the path check, so the next Get loads anew even when there is no file to
    // delete.
    _saveData.reset();
    engine::SdkServices* services = engine::SdkServices::Current();
    const std::string& path = GetSavePath();
    if (!services || path.empty()) return;
    // A queued save would otherwise bring the file back after the deletion.
    services->FlushSaves();
    // ENOENT counts as success: the file is already gone, which is what was asked for.
    int err = services->FileOps().Unlink(path);
    if (err != 0 && err != ENOENT)
        engine::Log::Error("SaveManager.ClearSaves: deleting " + path + " failed: " + std::strerror(err));
}
