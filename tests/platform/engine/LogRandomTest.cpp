/*
 * Tests log delivery to subscribers and the random number generators. The log tests read back what
 * a capture received. The random tests rely on seeds: equal seeds must give equal sequences, and
 * drawing from one generator must not disturb another.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

using engine::Log;
using engine::LogCapture;
using engine::LogType;
using engine::RandomGenerator;

TEST(Log, SubscribersReceiveTextStackAndType) {
    LogCapture capture;
    Log::Info("plain");
    Log::Warning("careful");
    Log::Error("broken");
    Log::Exception("thrown", "at somewhere");
    ASSERT_EQ(capture.Entries().size(), 4u);
    EXPECT_EQ(capture.Entries()[0].type, LogType::Log);
    EXPECT_TRUE(capture.Entries()[0].stackTrace.empty());
    EXPECT_EQ(capture.Entries()[1].type, LogType::Warning);
    EXPECT_EQ(capture.Entries()[2].text, "broken");
    EXPECT_EQ(capture.Entries()[2].type, LogType::Error);
    // No trace was passed for the error, so the log has to supply one itself.
    EXPECT_FALSE(capture.Entries()[2].stackTrace.empty());
    EXPECT_EQ(capture.Entries()[3].stackTrace, "at somewhere");
}

TEST(Log, HandlersMayUnsubscribeAndLogWhileDelivering) {
    LogCapture capture;
    int calls = 0;
    int handle = 0;
    handle = Log::Subscribe([&](const std::string&, const std::string&, LogType) {
        ++calls;
        // The handle is captured by reference, since its value is known only after Subscribe has
        // returned.
        Log::Unsubscribe(handle);
        Log::Warning("from inside a handler");  // must not recurse into handlers
    });
    Log::Info("one");
    Log::Info("two");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capture.Count(LogType::Log), 2);
    // The capture is a subscriber too, and a message logged during delivery reaches no subscriber.
    EXPECT_EQ(capture.Count(LogType::Warning), 0);
}

TEST(Random, IntegerRangesExcludeTheSecondBound) {
    RandomGenerator gen(42);
    std::set<int> up, down;
    for (int i = 0; i < 5000; ++i) {
        up.insert(gen.Range(0, 5));
        // With the bounds reversed, the first is still included and the second left out: 141 to
        // 160, twenty values.
        down.insert(gen.Range(160, 140));
    }
    EXPECT_EQ(up, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(*down.begin(), 141);
    EXPECT_EQ(*down.rbegin(), 160);
    EXPECT_EQ(down.size(), 20u);
    // Equal bounds leave an empty range, and the bound itself is returned.
    EXPECT_EQ(gen.Range(7, 7), 7);
    EXPECT_EQ(gen.Range(-3, -2), -3);
}

TEST(Random, FloatRangeAndSeedingAreRepeatable) {
    RandomGenerator a(7), b(7);
    for (int i = 0; i < 100; ++i) {
        const float f = a.Range(-1.5f, 2.5f);
        EXPECT_GE(f, -1.5f);
        EXPECT_LE(f, 2.5f);
        EXPECT_EQ(f, b.Range(-1.5f, 2.5f));
    }
    a.Seed(99);
    b.Seed(99);
    EXPECT_EQ(a.Range(0, 10000), b.Range(0, 10000));
}

TEST(Random, SharedAndCosmeticGeneratorsAreIndependent) {
    engine::Random::InitState(1234);
    const int first = engine::Random::Range(0, 1000000);
    engine::Random::InitState(1234);
    (void)engine::Random::Cosmetic().Value();
    EXPECT_EQ(engine::Random::Range(0, 1000000), first);
}
