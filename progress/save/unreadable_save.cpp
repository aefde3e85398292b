/*
 * Moves a save that could not be read out of the way and tells the caller whether a new one may
 * take its place.
 */
#include "progress/save/unreadable_save.hpp"

#include <chrono>

#include "platform/core/log.hpp"
#include "platform/files/set_aside.hpp"
#include "platform/sdk/sdk_services.hpp"

bool KeepUnreadableSave(const std::string& path, const std::string& record, const std::string& why) {
    engine::SdkServices* services = engine::SdkServices::Current();
    // Without services nothing is moved or logged, and the answer is the cautious false.
    if (!services) return false;
    engine::files::SetAsideResult kept =
        engine::files::SetAsideUnreadable(services->FileOps(), path, std::chrono::system_clock::now());
    if (!kept.ok) {
        engine::Log::Error(path + ": not a readable " + record + " (" + why + "), and " + kept.error +
                           "; it will not be saved over");
        return false;
    }
    engine::Log::Warning(path + ": not a readable " + record + " (" + why + "); kept as " + kept.keptAt +
                         "; starting a new one");
    // Setting aside can succeed and still carry an error text, which is logged without changing
    // the result.
    if (!kept.error.empty()) engine::Log::Warning(kept.error);
    return true;
}
