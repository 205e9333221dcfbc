// The storage suite every back end runs: the same cases against the
// RankingStore interface. A back end's test file instantiates it with a maker
// that hands each test a new, empty store.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/rank_counter.h"
#include "server/ranking_store.h"

namespace ranking::suite {

// Pairs a label, which becomes the instantiated test's name suffix, with a function that returns a
// new, empty store for each test.
struct StoreMaker {
    std::string name;
    std::function<std::unique_ptr<RankingStore>()> make;
};

// Used as the name generator of INSTANTIATE_TEST_SUITE_P, so the maker names within one
// instantiation must be unique and valid in gtest test names.
inline std::string makerName(const ::testing::TestParamInfo<StoreMaker>& info)
{
    return info.param.name;
}

class StoreSuite : public ::testing::TestWithParam<StoreMaker> {
protected:
    // Each test gets its own store from the parameter's maker, so no rows carry over between
    // cases.
    void SetUp() override { store = GetParam().make(); }

    // Builds a registration with identity (tick, 7) and score text "t" plus the value, so a test
    // can check that text and value stay paired; for example, reg(3, "x", 150, 9) carries the text
    // "t150".
    static Registration reg(uint32_t tick, const std::string& name, uint32_t value, int64_t at)
    {
        return Registration{{tick, 7}, name, "t" + std::to_string(value), value, at};
    }
    // Lists the names in ranking order, asking for up to 1000 rows, which is more than any case
    // registers.
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (const Entry& e : store->top(1000)) out.push_back(e.name);
        return out;
    }

    std::unique_ptr<RankingStore> store;
};

// Walks one identity through four registrations; each step gives the expected improved flag and
// the value and name the store must hold afterwards.
TEST_P(StoreSuite, KeepsEachIdentitysBestOnly)
{
    struct Step {
        uint32_t value;
        std::string name;
        bool improved;
        uint32_t heldValue;
        std::string heldName;
    };
    const Step steps[] = {
        {100, "first", true, 100, "first"},
        {90, "worse", false, 100, "first"},   // a worse time changes nothing, the name neither
        {100, "equal", false, 100, "first"},  // nor does an equal one
        {150, "better", true, 150, "better"},
    };
    // The first registration's id is kept, and every later registration must return it, because
    // one identity keeps one row.
    int64_t id = 0;
    int64_t at = 1000;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const RegisterResult r = store->registerBest(reg(1, s.name, s.value, ++at));
        EXPECT_EQ(s.improved, r.improved);
        if (id == 0) id = r.id;
        EXPECT_EQ(id, r.id);
        const std::optional<Entry> e = store->entry(id);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(s.heldValue, e->scoreValue);
        EXPECT_EQ(s.heldName, e->name);
        EXPECT_EQ("t" + std::to_string(s.heldValue), e->scoreText);
    }
    EXPECT_EQ(1, store->count());
    // Registration times run from 1001 to 1004, and only the last step improved after the first,
    // so its time 1004 is the one kept.
    EXPECT_EQ(1004, store->entry(id)->registeredAtMs);  // the improving registration's time
    EXPECT_EQ(id, store->entryOf({1, 7}));
    EXPECT_EQ(std::nullopt, store->entryOf({1, 8}));
}

// A higher value ranks first; among equal values, the earlier registration time ranks first; among
// equal times, the row created first ranks first.
TEST_P(StoreSuite, OrdersByValueThenEarlierRegistrationThenId)
{
    store->registerBest(reg(1, "late", 500, 30));
    store->registerBest(reg(2, "early", 500, 10));
    store->registerBest(reg(3, "best", 900, 50));
    store->registerBest(reg(4, "same-ms-a", 500, 20));
    store->registerBest(reg(5, "same-ms-b", 500, 20));  // same time: the older row first
    store->registerBest(reg(6, "worst", 1, 0));
    EXPECT_EQ(
        (std::vector<std::string>{"best", "early", "same-ms-a", "same-ms-b", "late", "worst"}),
        names());
    // Improving to an equal value is a new registration: it goes behind the others.
    store->registerBest(reg(6, "caught-up", 500, 60));
    // Identity 6 keeps a single row: the name "worst" is gone, replaced by the improving
    // registration's name.
    EXPECT_EQ(
        (std::vector<std::string>{"best", "early", "same-ms-a", "same-ms-b", "late", "caught-up"}),
        names());
}

// The values are i % 4 for i from 1 to 12, so each of 0 to 3 appears three times; the rank of a
// single entry must break these ties exactly as the full listing does.
TEST_P(StoreSuite, RankOfOneEntryMatchesTheTable)
{
    for (uint32_t i = 1; i <= 12; ++i)
        store->registerBest(reg(i, "p" + std::to_string(i), i % 4, i));
    const std::vector<Entry> all = store->top(1000);
    ASSERT_EQ(12u, all.size());
    for (const Entry& listed : all) {
        SCOPED_TRACE(listed.name);
        const std::optional<Entry> alone = store->entry(listed.id);
        ASSERT_TRUE(alone.has_value());
        EXPECT_EQ(listed.rank, alone->rank);
        EXPECT_EQ(listed.name, alone->name);
    }
    EXPECT_EQ(std::nullopt, store->entry(all.back().id + 100));
    EXPECT_EQ(5u, store->top(5).size());
    // Ranks start at 1, so the third row of top(5) has rank 3.
    EXPECT_EQ(3, store->top(5)[2].rank);
}

// These ranks come from a RankCounter over the store's value counts, not from a stored row: each
// is the rank a time would take if it were registered now.
TEST_P(StoreSuite, RankOfANewTimeCountsOthersEqualOrBetter)
{
    store->registerBest(reg(1, "a", 300, 1));
    store->registerBest(reg(2, "b", 200, 2));
    store->registerBest(reg(3, "c", 100, 3));
    struct Case {
        uint32_t value;
        uint32_t tick;
        int64_t rank;
    };
    // With 300, 200 and 100 stored: 400 beats all three (1); 300 ties the first and goes behind it
    // (2); 250 for a new identity sits behind 300 (2); 1 sits behind all three (4); 250 for
    // identity 1 discounts its own 300 (1); 250 for identity 3 discounts its 100, which was below
    // it anyway (2).
    const Case cases[] = {
        {400, 9, 1},                          // beats everyone
        {300, 9, 2},                          // equals the best: behind it, registered earlier
        {250, 9, 2}, {1, 9, 4}, {250, 1, 1},  // the identity's own entry does not count against it
        {250, 3, 2},
    };
    // The counter is built once before the loop; the store does not change until after the loop.
    const RankCounter counter(store->valueCounts());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " for " << c.tick);
        const std::optional<int64_t> own = store->entryOf({c.tick, 7});
        const std::optional<uint32_t> ownValue =
            own ? std::optional<uint32_t>(store->entry(*own)->scoreValue) : std::nullopt;
        EXPECT_EQ(c.rank, counter.rankFor(c.value, ownValue));
    }
    store->registerBest(reg(4, "d", 200, 4));  // a second entry of one value
    // valueCounts gives each distinct value with its number of entries, highest value first.
    EXPECT_EQ((std::vector<ValueCount>{{300, 1}, {200, 2}, {100, 1}}), store->valueCounts());
    EXPECT_EQ(4, RankCounter(store->valueCounts()).total());
}

// Uses the largest 32-bit identity parts and score value, a timestamp beyond 32 bits, and a name
// with markup, quotes and non-ASCII text; a column narrower than any of these would fail the round
// trip.
TEST_P(StoreSuite, KeepsTextAndFullRangeValuesExactly)
{
    const std::string name = "<script>\"ポロッタ\"&'";
    const Registration r{{0xFFFFFFFFu, 0xFFFFFFFEu}, name, "0.01", 0xFFFFFFFFu, 1700000000123};
    const int64_t id = store->registerBest(r).id;
    const Entry e = *store->entry(id);
    EXPECT_EQ(name, e.name);
    EXPECT_EQ(0xFFFFFFFFu, e.scoreValue);
    EXPECT_EQ(1700000000123, e.registeredAtMs);
    EXPECT_EQ(id, store->entryOf({0xFFFFFFFFu, 0xFFFFFFFEu}));
}

// markVerified succeeds only when the id exists and the value given equals the entry's held value.
TEST_P(StoreSuite, VerifiedOnlyWhileTheValueHolds)
{
    const int64_t id = store->registerBest(reg(1, "a", 100, 1)).id;
    EXPECT_FALSE(store->entry(id)->verified);
    EXPECT_FALSE(store->markVerified(id, 99));
    EXPECT_FALSE(store->markVerified(id + 1, 100));
    EXPECT_TRUE(store->markVerified(id, 100));
    EXPECT_TRUE(store->entry(id)->verified);
    store->registerBest(reg(1, "a", 90, 2));  // not better: the mark stays
    EXPECT_TRUE(store->entry(id)->verified);
    store->registerBest(reg(1, "a", 110, 3));  // a new time is not verified yet
    EXPECT_FALSE(store->entry(id)->verified);
}

// Six threads each register 40 identities and then improve each one; all 240 rows must survive,
// each holding its second, higher value.
TEST_P(StoreSuite, ConcurrentRegistrationsAreAllKept)
{
    constexpr int kThreads = 6, kEach = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i) {
                // Ticks t * 1000 + i never collide between threads because i stays below 1000.
                const uint32_t tick = uint32_t(t * 1000 + i);
                store->registerBest(reg(tick, "n", 1000 + i, i));
                store->registerBest(reg(tick, "n", 2000 + i, i + 1));  // and improve it
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(kThreads * kEach, store->count());
    const std::vector<Entry> all = store->top(1000);
    ASSERT_EQ(size_t(kThreads * kEach), all.size());
    for (const Entry& e : all) EXPECT_GE(e.scoreValue, 2000u);
}

}  // namespace ranking::suite
