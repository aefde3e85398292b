#pragma once
// The remote-configuration fetch as the publisher SDK calls it: an HTTP GET with up to three attempts
// (retrying only network failures) whose outcome is delivered exactly once as a Response. BlockingFetch
// waits on the calling thread (used while the application loads, before the first scene); Fetch runs as
// a frame routine on a hidden persistent host object and delivers in a later frame.
//
// Both use the SDK services' HTTP client, which the services advance at the start of every frame.
#include <string>
#include <string_view>

#include "platform/scene/engine.hpp"
#include "services/remote_config/response.hpp"

class Fetcher : public engine::Behaviour {
    ARENA_BEHAVIOUR(Fetcher, engine::Behaviour)
public:
    static constexpr std::string_view kHostName = "Varnock Games SYSTEM OBJECT Fetcher";

    // The host behaviour, made on first use on a hidden object that survives scene loads.
    static Fetcher& SpawnInstanceIfNeeded();
    static void BlockingFetch(const std::string& url, const HTTPResponseDeliverer& deliverer);
    static void Fetch(std::string url, HTTPResponseDeliverer deliverer);

private:
    engine::FrameRoutine FetchRoutine(std::string url, HTTPResponseDeliverer deliverer);

    static inline engine::Ref<Fetcher> instance;
};
