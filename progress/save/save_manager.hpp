#pragma once
// Owns the progress file ("game.save" in the data folder): loads the one progress record every reader
// shares, and saves it when the game asks.
//
// A save never waits for the disk: SaveGame serialises the record at once, on the main thread (so the
// file holds the record as it was at that moment), and hands the bytes to the SDK services' writer
// thread, which writes the file atomically (temporary file, fsync, rename, folder fsync) and lets a
// newer save replace one that has not started. Losing focus and quitting wait until the last save is
// on disk. A failed write is logged as an error when the frame next starts; the previous file stays
// whole and the next save tries again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "progress/save/save_codec.hpp"
#include "progress/save/save_data.hpp"
#include "util/singleton.hpp"

class SaveManager : public Singleton<SaveManager> {
    ARENA_BEHAVIOUR(SaveManager, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<SaveManager>& t);

    // Base name of the progress file.
    std::string saveName = "game";
    // Nothing reads it; kept so that scenes that set it still load.
    bool ClearOnStart = false;

    void OnCreate() override;

    // The cached progress record, loaded on first use; null when the record is not a T.
    template <class T>
    T* Get() {
        if (!_saveData) {
            engine::Log::Debug("return existing save");
            _saveData = LoadGame();
        }
        return dynamic_cast<T*>(_saveData.get());
    }

    // Serialises `data` now and queues it for a durable write. Always true: a write that fails later is
    // logged and retried by the next save.
    bool SaveGame(const SaveDataBase& data);
    // Forgets the cached record and deletes the progress file (after any save still queued for it).
    void ClearSaves();
    // Blocks until every save queued so far is on disk (or has failed and been logged).
    void Flush();

    // Empty without SDK services (and so without a data folder).
    const std::string& GetSavePath();
    // Reads the progress file, or makes a fresh record when it is missing or unreadable; stamps the
    // launch date. Writes nothing.
    std::unique_ptr<SaveDataBase> LoadGame();

private:
    std::unique_ptr<SaveDataBase> _saveData;
    SaveEncoder encoder_;
    std::vector<std::uint8_t> bytes_;  // reused by every save
    // The path, made once: saves come at every money change and should not build strings.
    std::string savePath_;
    std::string savePathName_;
    std::string savePathFolder_;
};
