/*
 * Replaces limits that make no sense with those of a default-constructed HttpOptions and keeps the
 * rest.
 */
#include "platform/net/http_options.hpp"

namespace engine {

HttpOptions HttpOptions::Sanitised() const {
    const HttpOptions defaults;
    HttpOptions out = *this;
    if (out.connectTimeout.count() <= 0) out.connectTimeout = defaults.connectTimeout;
    if (out.totalTimeout.count() <= 0) out.totalTimeout = defaults.totalTimeout;
    if (out.lowSpeedBytesPerSecond <= 0) out.lowSpeedBytesPerSecond = defaults.lowSpeedBytesPerSecond;
    if (out.lowSpeedTime.count() <= 0) out.lowSpeedTime = defaults.lowSpeedTime;
    if (out.maxBodyBytes == 0) out.maxBodyBytes = defaults.maxBodyBytes;
    // Zero is kept as a real limit, no redirects at all; libcurl reads -1 as unlimited.
    if (out.maxRedirects < 0) out.maxRedirects = defaults.maxRedirects;
    return out;
}

}  // namespace engine
