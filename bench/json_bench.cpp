// The JSON reader: parsing into our own value against the JSON library parsing alone, on a remote
// configuration answer and on an autopilot event line, the two texts the game reads.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/json/json_reader.hpp"

namespace {

std::string RemoteConfigAnswer() {
    std::string text = R"({"status":"ok","res":{"s_id":"abc123")";
    for (int i = 0; i < 200; ++i) {
        std::string n = std::to_string(i);
        text += ",\"I_COUNT" + n + "\":" + n + ",\"F_RATE" + n + "\":" + n + ".25,\"S_NAME" + n +
                "\":\"name " + n + "\",\"B_ON" + n + "\":true";
    }
    return text + "}}";
}

const std::string kEventLine =
    R"({"event": "match_decided", "time": 123.4567, "level": 4, "money": 1250, "next_level": 5})";

void BM_ParseJsonValue(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        auto parsed = engine::ParseJsonValue(text);
        benchmark::DoNotOptimize(parsed.value().Size());
    }
}

void BM_ParseLibraryAlone(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        auto doc = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(doc.size());
    }
}

const std::string kAnswer = RemoteConfigAnswer();
BENCHMARK_CAPTURE(BM_ParseJsonValue, remote_config, kAnswer)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseLibraryAlone, remote_config, kAnswer)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseJsonValue, event_line, kEventLine)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseLibraryAlone, event_line, kEventLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
