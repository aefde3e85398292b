#include "services/remote_config/fetcher.hpp"

#include "platform/core/log.hpp"
#include "platform/sdk/sdk_services.hpp"
#include "services/remote_config/fetch_attempts.hpp"

namespace {

// Without the SDK services there is no network to try: the fetch ends as a network failure, which is
// still exactly one delivery.
void DeliverNoServices(const HTTPResponseDeliverer& deliverer) {
    engine::Log::Error("Fetcher: no SDK services (HTTP client); the fetch fails as a network error");
    if (deliverer) deliverer(Response(Response::kNetworkFailure, FetchAttempts::kNetworkError));
}

}  // namespace

Fetcher& Fetcher::SpawnInstanceIfNeeded() {
    if (!instance) {
        engine::SceneObject* host = engine::SceneObject::Create(std::string(kHostName));
        engine::MakePersistent(*host);
        host->SetFlags(host->Flags() | engine::kObjectHideInDump);
        instance = host->AddBehaviour<Fetcher>();
    }
    return *instance.Get();
}

void Fetcher::BlockingFetch(const std::string& url, const HTTPResponseDeliverer& deliverer) {
    engine::SdkServices* services = engine::SdkServices::Current();
    if (!services) return DeliverNoServices(deliverer);
    SpawnInstanceIfNeeded();
    ::BlockingFetch(services->Http(), url, deliverer, services->Log());
}

void Fetcher::Fetch(std::string url, HTTPResponseDeliverer deliverer) {
    if (!engine::SdkServices::Current()) return DeliverNoServices(deliverer);
    Fetcher& host = SpawnInstanceIfNeeded();
    host.StartRoutine(host.FetchRoutine(std::move(url), std::move(deliverer)));
}

engine::FrameRoutine Fetcher::FetchRoutine(std::string url, HTTPResponseDeliverer deliverer) {
    engine::SdkServices* services = engine::SdkServices::Current();
    FetchAttempts fetch(services->Http(), std::move(url), std::move(deliverer), services->Log());
    fetch.Start();
    // The services advance the transfer at the start of each frame; look once per frame after that.
    while (!fetch.Step()) {
        co_await engine::NextFrame{};
        if (engine::SdkServices::Current() != services) co_return;  // torn down: the client is gone
    }
}
