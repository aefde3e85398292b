// The two readers of untrusted bytes on inputs built to make them slow: a save whose class declares very
// many members, and a configuration answer with very many keys. Each is timed at growing sizes so the
// fitted complexity shows whether the cost stays linear; the largest inputs are about a megabyte.
//
//   build/release/bench/reader_bench --benchmark_repetitions=5 --benchmark_format=json
#include <benchmark/benchmark.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/sdk/remote_config_store.hpp"
#include "platform/sdk/sdk_log.hpp"
#include "platform/serial/nrbf_reader.hpp"
#include "platform/serial/nrbf_writer.hpp"
#include "services/remote_config/json_utils.hpp"

namespace nrbf = engine::nrbf;

namespace {

// A root class with `members` Int32 members named m0, m1, ...
std::vector<std::uint8_t> ManyMembers(int members) {
    nrbf::Document doc;
    nrbf::ClassObject c;
    c.name = "SaveData";
    c.library = "Arena, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    c.members.resize(static_cast<std::size_t>(members));
    for (int i = 0; i < members; ++i) {
        nrbf::Member& m = c.members[static_cast<std::size_t>(i)];
        m.name = "m" + std::to_string(i);
        m.type.binary = nrbf::BinaryType::Primitive;
        m.type.primitive = nrbf::PrimitiveType::Int32;
        m.value = std::int32_t{i};
    }
    doc.objects.emplace_back(std::move(c));
    doc.root = 0;
    std::vector<std::uint8_t> bytes;
    nrbf::Writer().Write(doc, bytes);
    return bytes;
}

// The reader without its member cap, so the duplicate check itself is what is timed.
void BM_SaveReaderManyMembers(benchmark::State& state) {
    const auto members = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t> bytes = ManyMembers(members);
    nrbf::ReadOptions options;
    options.maxMembers = INT_MAX;
    for (auto _ : state) {
        nrbf::ReadResult r = nrbf::ReadDocument(bytes, options);
        if (!r.document) state.SkipWithError(r.error.Text().c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetComplexityN(members);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveReaderManyMembers)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The same megabyte as the game reads it: refused at the member cap before anything is built.
void BM_SaveReaderManyMembersRefused(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = ManyMembers(1 << 16);
    for (auto _ : state) {
        nrbf::ReadResult r = nrbf::ReadDocument(bytes, nrbf::ReadOptions{});
        if (r.document) state.SkipWithError("the member cap did not hold");
        benchmark::DoNotOptimize(r);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveReaderManyMembersRefused)->Unit(benchmark::kMicrosecond);

// A configuration answer whose "res" holds `keys` integer values.
std::string ManyKeys(int keys) {
    std::string text = R"({"res":{"s_id":"7")";
    for (int i = 0; i < keys; ++i) text += ",\"i_k" + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}}";
}

void BM_ConfigReaderManyKeys(benchmark::State& state) {
    const auto keys = static_cast<int>(state.range(0));
    const std::string text = ManyKeys(keys);
    engine::SdkLog log([](engine::SdkLogLevel, std::string_view) {});
    for (auto _ : state) {
        engine::RemoteConfigStore store;
        JSONUtils reader(store, log);
        benchmark::DoNotOptimize(reader.ExtractIDAndUpdateDynamicVariables(text));
    }
    state.SetComplexityN(keys);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ConfigReaderManyKeys)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 15)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
