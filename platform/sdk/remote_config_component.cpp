/*
 * Builds the configuration request address, runs the fetch through the supplied hooks and records
 * the outcome. FetchConfiguration checks the settings and hooks first; the delivery callback then
 * stores the error code and, on success, the id the reader returns.
 */
#include "platform/sdk/remote_config_component.hpp"

#include <string_view>

#include "platform/net/url_encode.hpp"

namespace engine {
namespace {

constexpr std::string_view kFirstLaunchPath = "/vnappfirsttime";
constexpr std::string_view kEveryLaunchPath = "/vnappeverytime";
constexpr std::string_view kConfigVersion = "V2";
constexpr std::string_view kClientVersion = "2.2.0";

// The comparison is case-sensitive, so only lower-case schemes pass.
bool IsHttpAddress(std::string_view address) {
    return address.starts_with("https://") || address.starts_with("http://");
}

}  // namespace

RemoteConfigComponent::RemoteConfigComponent(RemoteConfigSettings settings, RemoteConfigHooks hooks,
                                             SdkLog& log)
    : settings_(std::move(settings)), hooks_(std::move(hooks)), log_(&log) {}

std::string RemoteConfigComponent::RequestAddress(RemoteConfigKind kind) const {
    std::string_view base = settings_.baseAddress;
    if (base.empty() || !IsHttpAddress(base)) return {};
    // Removes one trailing slash at most, so a base ending in two keeps one and the joined path
    // has a double slash.
    if (base.ends_with('/')) base.remove_suffix(1);  // the paths bring their own slash
    std::string url(base);
    url += kind == RemoteConfigKind::FirstLaunch ? kFirstLaunchPath : kEveryLaunchPath;
    url += "?cv=";
    url += kConfigVersion;
    url += "&ai=" + UrlEncode(settings_.applicationId);
    url += "&di=" + UrlEncode(settings_.advertisingId);
    url += "&ua=" + UrlEncode(settings_.userAgent);
    url += "&sv=";
    url += kClientVersion;
    return url;
}

bool RemoteConfigComponent::FetchConfiguration(RemoteConfigKind kind) {
    if (settings_.baseAddress.empty()) return false;
    if (!IsHttpAddress(settings_.baseAddress)) {
        log_->Error(
            "Remote configuration: base address \"{0}\" is not an http or https address; nothing fetched",
            settings_.baseAddress);
        return false;
    }
    // Both hooks are checked before fetching, because calling an empty std::function throws and
    // extractId is needed only once the body has arrived.
    if (!hooks_.blockingFetch || !hooks_.extractId) {
        log_->Error("Remote configuration: no fetch or reader wired in; nothing fetched");
        return false;
    }
    std::string url = RequestAddress(kind);
    // Capturing this relies on the hook delivering before it returns; a later delivery could
    // outlive the component.
    hooks_.blockingFetch(url, [this](std::int32_t errorCode, const std::string& message) {
        lastErrorCode_ = errorCode;
        // -1 is the success code. On any other code the id from an earlier fetch is kept.
        if (errorCode == -1) {
            configurationId_ = hooks_.extractId(message);
        } else {
            log_->Warning("Remote configuration: fetch failed with code {0}: {1}", errorCode, message);
        }
    });
    // True means a request was made, not that it succeeded; LastErrorCode tells the outcome.
    return true;
}

}  // namespace engine
