#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/random.hpp"
#include "util/list_ex.hpp"

using engine::Random;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The value the random source would give next, without disturbing a run that re-seeds afterwards.
float ValueAfterSeed(uint64_t seed, int skipIntDraws = 0) {
    Random::Seed(seed);
    for (int i = 0; i < skipIntDraws; ++i) Random::NextUInt();
    return Random::Value();
}
}  // namespace

TEST(ListEx, ShuffleDrawsOncePerIndexFromTheFront) {
    // A seeded run must replay the same order, so the draws themselves are fixed: one per index but the
    // last, from [index, count), swapped in place.
    std::vector<int> draws;
    Random::Seed(42);
    for (int i = 0; i < 5; ++i) draws.push_back(Random::Range(i, 6));
    float next = Random::Value();

    std::vector<std::string> expected{"a", "b", "c", "d", "e", "f"};
    for (int i = 0; i < 5; ++i) std::swap(expected[i], expected[draws[i]]);

    std::vector<std::string> list{"a", "b", "c", "d", "e", "f"};
    Random::Seed(42);
    ListEx::Shuffle(list);
    EXPECT_EQ(list, expected);
    EXPECT_EQ(Random::Value(), next) << "shuffling six elements takes exactly five draws";

    // Nothing to swap: no draws at all.
    std::vector<int> empty, one{7};
    Random::Seed(9);
    ListEx::Shuffle(empty);
    ListEx::Shuffle(one);
    float after = Random::Value();
    EXPECT_EQ(after, ValueAfterSeed(9));
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(ListEx, ShuffleMakesEveryOrderEquallyLikely) {
    // 60,000 shuffles of three: each of the six orders about 10,000 times. Drawing from [0, count) would
    // skew them by over 1,000; drawing from (index, count) would make only two orders.
    Random::Seed(2024);
    std::map<std::array<int, 3>, int> seen;
    for (int n = 0; n < 60000; ++n) {
        std::array<int, 3> a{0, 1, 2};
        ListEx::Shuffle(a);
        ++seen[a];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen)
        EXPECT_NEAR(count, 10000, 400) << order[0] << order[1] << order[2];
}

TEST(ListEx, RandomElementDrawsOneIndexAndRejectsAnEmptyList) {
    std::vector<int> list{10, 20, 30, 40};
    Random::Seed(5);
    int index = Random::Range(0, 4);
    Random::Seed(5);
    EXPECT_EQ(ListEx::RandomElement(list), list[index]);

    // It hands back the element itself, and reaches every one.
    std::vector<int> hits(4, 0);
    for (int n = 0; n < 400; ++n) ++ListEx::RandomElement(hits);
    for (int h : hits) EXPECT_GT(h, 50);
    EXPECT_EQ(std::accumulate(hits.begin(), hits.end(), 0), 400);

    const std::vector<std::string> names{"only"};
    EXPECT_EQ(ListEx::RandomElement(names), "only");

    std::vector<int> empty;
    EXPECT_THROW(ListEx::RandomElement(empty), std::out_of_range);
}

TEST(ListEx, WeightedIndexFollowsTheDraw) {
    // With weights (1, 3) the first index owns draws up to 0.25.
    const std::vector<float> weights{1, 3};
    int firsts = 0;
    for (uint64_t seed = 0; seed < 400; ++seed) {
        float r = ValueAfterSeed(seed);
        Random::Seed(seed);
        int got = ListEx::GetRandomWeightedIndex(weights);
        EXPECT_EQ(got, r <= 0.25f ? 0 : 1) << "draw " << r;
        firsts += got == 0;
    }
    EXPECT_NEAR(firsts, 100, 30);

    // Unusable weights in between are stepped over: (1, NaN, -4, 1) splits at one half.
    const std::vector<float> gappy{1, kNaN, -4, 1};
    for (uint64_t seed = 0; seed < 100; ++seed) {
        float r = ValueAfterSeed(seed);
        Random::Seed(seed);
        EXPECT_EQ(ListEx::GetRandomWeightedIndex(gappy), r <= 0.5f ? 0 : 3) << "draw " << r;
    }
}

TEST(ListEx, WeightedIndexSpecialWeights) {
    struct Row {
        const char* name;
        std::vector<float> weights;
        int expected;  // whatever the draw
        bool draws;    // does it take a draw from the random source?
    };
    const Row rows[] = {
        {"empty", {}, -1, false},
        {"infinity wins at once", {0, kInf, 5}, 1, false},
        {"first infinity wins", {kInf, kInf}, 0, false},
        {"infinity after unusable weights", {-5, kNaN, kInf}, 2, false},
        {"all zero", {0, 0}, -1, true},
        {"only negatives and NaN", {-1, kNaN, -kInf}, -1, true},
        {"one usable weight", {kNaN, -2, 0, 0.001f}, 3, true},
        {"negative infinity never wins", {-kInf, 2}, 1, true},
    };
    for (const Row& r : rows) {
        for (uint64_t seed = 0; seed < 20; ++seed) {
            Random::Seed(seed);
            EXPECT_EQ(ListEx::GetRandomWeightedIndex(r.weights), r.expected) << r.name;
            float after = Random::Value();
            EXPECT_EQ(after, ValueAfterSeed(seed, r.draws ? 1 : 0)) << r.name;
        }
    }
    EXPECT_EQ(ListEx::GetRandomWeightedIndex(static_cast<const std::vector<float>*>(nullptr)), -1);
    const std::vector<float> some{0, 1};
    EXPECT_EQ(ListEx::GetRandomWeightedIndex(&some), 1);
}
