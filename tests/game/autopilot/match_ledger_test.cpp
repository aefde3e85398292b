// The ledger's books from hand-written record lines: a revive keeps one match, the last game over
// decides won or lost, kills split by who made them, and the balance's rises and falls.
#include <gtest/gtest.h>

#include "core/autopilot/match_ledger.hpp"

namespace {

// Passes record lines to a ledger one at a time and in list order, which matters because a later
// game over overrides an earlier one and each balance change builds on the last. Both tests feed a
// single match through to its decision and then check the ledger's totals, with no engine running.
void FeedAll(MatchLedger& ledger, std::initializer_list<const char*> lines) {
    for (const char* l : lines) ledger.Feed(l);
}

TEST(MatchLedger, ARevivedMatchCountsOnceAndItsLastGameOverDecidesIt) {
    MatchLedger ledger;
    FeedAll(
        ledger,
        {
            R"({"frame":3,"time":0.05,"event":"level_ready","level":4,"players":3})",
            R"({"frame":9,"time":1.00,"event":"match_begun","level":4,"money":100})",
            R"({"frame":50,"time":2.00,"event":"kill","killer":"User","killer_index":2,"killer_user":true,"victim":"Bot","victim_index":0,"victim_user":false,"gun":"Pistol"})",
            R"({"frame":51,"time":2.50,"event":"money_set","old":100,"new":130})",
            R"({"frame":60,"time":3.00,"event":"kill","killer":"Bot","killer_index":1,"killer_user":false,"victim":"User","victim_index":2,"victim_user":true,"gun":"Shotgun"})",
            R"({"frame":60,"time":3.00,"event":"game_over","win":false,"leader":null})",
            R"({"frame":99,"time":5.00,"event":"match_revived","level":4})",
            R"({"frame":150,"time":9.00,"event":"kill","killer":"User","killer_index":2,"killer_user":true,"victim":"Bot","victim_index":1,"victim_user":false,"gun":"Pistol"})",
            R"({"frame":150,"time":9.00,"event":"game_over","win":true,"leader":"User"})",
            R"({"frame":151,"time":9.01,"event":"money_set","old":130,"new":160})",
            R"({"frame":300,"time":12.0,"event":"match_decided","level":4,"outcome":"next","next_level":5,"money":160})",
        });
    ASSERT_EQ(ledger.Decided(), 1);
    const MatchLedger::Match& m = ledger.Matches()[0];
    EXPECT_TRUE(m.won);
    EXPECT_EQ(m.level, 4);
    // From match_begun at 1.00 to the last game_over at 9.00. The two seconds between the loss and
    // the revive count; the wait until match_decided at 12.0 does not.
    EXPECT_DOUBLE_EQ(m.seconds, 8.0);
    EXPECT_EQ(m.userKills, 2);
    // The user's own death at frame 60 is the bots' one kill, as its killer_user is false.
    EXPECT_EQ(m.botKills, 1);
    EXPECT_EQ(m.revives, 1);
    // 100 to 130 and 130 to 160. The second rise comes after the final game over but before the
    // decision, so it still belongs to this match.
    EXPECT_EQ(m.moneyTaken, 60);
    EXPECT_EQ(ledger.CurrentLevel(), 5);
    EXPECT_EQ(ledger.Balance(), 160);
    // The 100 held when the match began is part of the balance but was not collected.
    EXPECT_EQ(ledger.Collected(), 60);
}

TEST(MatchLedger, PurchasesAreSpentAndTheSummaryAddsUp) {
    MatchLedger ledger;
    FeedAll(
        ledger,
        {
            R"({"frame":1,"time":0.0,"event":"match_begun","level":0,"money":500})",
            R"({"frame":2,"time":0.5,"event":"money_set","old":500,"new":200})",
            R"({"frame":3,"time":1.0,"event":"money_set","old":200,"new":230})",
            R"({"frame":4,"time":2.0,"event":"game_over","win":false,"leader":null})",
            R"({"frame":5,"time":4.0,"event":"match_decided","level":0,"outcome":"restart","next_level":0,"money":230})",
            "not a json line",
            R"({"frame":6,"time":5.0,"event":"something_new","x":1})",
        });
    EXPECT_EQ(ledger.Decided(), 1);
    EXPECT_EQ(ledger.Lost(), 1);
    // Falls and rises are summed apart, not netted to 270: 500 to 200 is 300 spent, 200 to 230 is
    // 30 collected.
    EXPECT_EQ(ledger.Spent(), 300);
    EXPECT_EQ(ledger.Collected(), 30);
    // Compared as exact text, so key order, spacing and the four decimals of sim_seconds all
    // matter. The unparsable line and the unknown event fed last must leave these numbers alone.
    EXPECT_EQ(ledger.SummaryLine(5.0),
              R"({"summary": {"levels_played": 1, "won": 0, "lost": 1, "final_level": 0, "balance": 230, )"
              R"("collected": 30, "spent": 300, "sim_seconds": 5.0000}})");
}

}  // namespace
