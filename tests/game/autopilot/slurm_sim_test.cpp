// The simulation on a real Slurm cluster of one node, started for the test in a folder of its own: a
// four-shard job array through scripts/sim-slurm.sh, and its merge, give the table and the JSON lines
// of the same run played locally. Needs root and Debian's slurmctld, slurmd and munge; skipped with a
// message elsewhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/arena_command.hpp"
#include "tests/support/test_folder.hpp"

namespace {

namespace fs = std::filesystem;

TEST(SlurmSim, AFourShardArrayMergesToTheLocalRun) {
    if (!fs::exists(test::ArenaExecutable())) GTEST_SKIP() << "no executable at " << test::ArenaExecutable();
    if (::geteuid() != 0) GTEST_SKIP() << "a test cluster needs root (slurmd runs jobs as their user)";
    for (const char* tool :
         {"/usr/sbin/slurmctld", "/usr/sbin/slurmd", "/usr/sbin/munged", "/usr/bin/sbatch"})
        if (!fs::exists(tool))
            GTEST_SKIP() << tool << " is not installed (apt-get install slurmctld slurmd munge)";
    const fs::path scripts = fs::path(ARENA_SOURCE_DIR) / "scripts";
    const fs::path dir = test::TestFolder("arena-slurm");
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The folder goes once the cluster is down; a failing run keeps it for its logs.
    struct Tidy {
        fs::path dir;
        ~Tidy() {
            std::error_code ignored;
            if (!::testing::Test::HasFailure()) fs::remove_all(dir, ignored);
        }
    } tidy{dir};
    // Ports of this process's own, so two suites testing at once keep apart.
    const int port = 20000 + 2 * static_cast<int>(::getpid() % 5000);
    test::CommandResult up = test::RunCommand((scripts / "slurm-local-cluster.sh").string() + " start " +
                                                  (dir / "cluster").string() + " " + std::to_string(port),
                                              dir);
    struct Down {
        fs::path scripts, dir;
        ~Down() {
            test::RunCommand(
                (scripts / "slurm-local-cluster.sh").string() + " stop " + (dir / "cluster").string(), dir);
        }
    } down{scripts, dir};
    ASSERT_EQ(up.code, 0) << up.out << up.err;

    const std::string run = "--levels 1-2 --seeds 1-3";
    test::CommandResult cluster = test::RunCommand(
        "SLURM_CONF=" + (dir / "cluster" / "slurm.conf").string() + " " +
            (scripts / "sim-slurm.sh").string() + " " + run + " --shards 4 --out " + (dir / "out").string() +
            " --arena " + test::ArenaExecutable().string() + " --wait",
        dir);
    ASSERT_EQ(cluster.code, 0) << cluster.out << cluster.err << test::ReadText(dir / "out" / "merge.log");
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(fs::exists(dir / "out" / ("shard-" + std::to_string(k) + ".jsonl"))) << "shard " << k;
    EXPECT_TRUE(fs::exists(dir / "out" / "report" / "index.html"));

    test::CommandResult local =
        test::RunArenaCommand("sim " + run + " --out " + (dir / "local.jsonl").string(), dir);
    ASSERT_EQ(local.code, 0) << local.err;
    EXPECT_EQ(test::ReadText(dir / "out" / "table.txt"), local.out);
    EXPECT_EQ(test::ReadText(dir / "out" / "merged.jsonl"), test::ReadText(dir / "local.jsonl"));
}

}  // namespace
