// The progress record's save: serialise and read back in memory, ours beside .NET's BinaryFormatter
// (mono, timed by its own loop in the C# interop program, started here in the same run), and the
// durable file save on its own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/log.hpp"
#include "platform/files/atomic_file.hpp"
#include "platform/scene/engine.hpp"
#include "platform/sdk/sdk_services.hpp"
#include "progress/save/save_codec.hpp"
#include "progress/save/save_manager.hpp"

namespace fs = std::filesystem;

namespace {

// The same record the C# loop uses.
SaveData BenchRecord() {
    SaveData s;
    s.Level = 12;
    s.Money = 34567;
    s.EquippedGunID = "gun_10";
    s.EquippedSkinID = "skin_3";
    for (int i = 0; i < 50; ++i) s.UnlockedGunsID.push_back("gun_" + std::to_string(i));
    s.UnlockedSkinsID = {"skin_3"};
    s.startDate = "-8584866275964775808";
    s.lastLaunchDate = "-8584866275964775807";
    return s;
}

void BM_SaveRoundTrip_Ours(benchmark::State& state) {
    const SaveData record = BenchRecord();
    SaveEncoder encoder;  // as the game keeps one, so steady saving allocates nothing
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        encoder.Encode(record, bytes);
        auto back = DecodeSaveData(bytes);
        benchmark::DoNotOptimize(back);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveRoundTrip_Ours);

std::string Shell(const std::string& command, int& status) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    status = pclose(p);
    return out;
}

// Mono's per-iteration time comes from the C# loop; it is reported as this benchmark's manual time.
void BM_SaveRoundTrip_Bare(benchmark::State& state) {
    fs::path source = fs::path(__FILE__).parent_path().parent_path() / "tests/interop/SaveInterop.cs";
    fs::path dir = fs::temp_directory_path() / ("arena-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    int status = 0;
    Shell("mcs -define:GAME_LAYOUT -out:" + (dir / "Arena.exe").string() + " " + source.string() + " 2>&1",
          status);
    if (status != 0) {
        fs::remove_all(dir);
        state.SkipWithError("mono's C# compiler (mcs) is not available or failed");
        return;
    }
    std::string out =
        Shell("mono " + (dir / "Arena.exe").string() + " bench " + std::to_string(state.range(0)), status);
    fs::remove_all(dir);
    double nanos = status == 0 ? std::strtod(out.c_str(), nullptr) : 0;
    if (nanos <= 0) {
        state.SkipWithError(("mono bench failed: " + out).c_str());
        return;
    }
    for (auto _ : state) state.SetIterationTime(nanos * 1e-9);
    state.counters["mono_iterations"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SaveRoundTrip_Bare)->Arg(20000)->Iterations(1)->UseManualTime();

void BM_SaveDurable(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("arena-bench-durable-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "game.save").string();
    const std::vector<std::uint8_t> bytes = EncodeSaveData(BenchRecord());
    engine::files::PosixFileOps ops;
    for (auto _ : state) {
        auto r = engine::files::WriteFileAtomically(ops, path, bytes);
        if (!r.ok) {
            state.SkipWithError(r.error.c_str());
            break;
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveDurable)->UseRealTime()->Unit(benchmark::kMicrosecond);

// What a save costs the frame that asks for it (a money change inside a contact callback): the record is
// serialised and handed to the writer thread, which coalesces saves the disk cannot keep up with.
void BM_SaveGameOnMainThread(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("arena-bench-savegame-" + std::to_string(::getpid()));
    engine::LogCapture quiet;
    {
        engine::Engine engine;
        engine::SdkServicesSettings settings;
        settings.dataFolder = dir.string();
        engine::SdkServices services(engine, settings);
        SaveManager::Init();
        SaveManager& manager = SaveManager::Instance();
        SaveData record = BenchRecord();
        for (auto _ : state) {
            ++record.Money;
            manager.SaveGame(record);
        }
        manager.Flush();
        auto stats = services.SaveStats();
        state.counters["written"] = stats.written;
        state.counters["coalesced"] = stats.coalesced;
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveGameOnMainThread)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
