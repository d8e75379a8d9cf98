/*
 * Checks object pooling at two levels. PoolsMgr finds or makes the pool for a PoolType, and a
 * PoolsGeneral creates objects through a factory, lends them as raw pointers and queues them again
 * when they are returned. The Registry tests work on process-wide pools and factories, so their
 * fixture saves and restores that state. The Pool tests use local pools whose objects count their
 * own resets, disposals and destruction.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "app/ProcessState.h"
#include "foundation/PoolsGeneral.h"
#include "foundation/PoolsMgr.h"
#include "platform/engine/Log.h"
#include "puzzle/LLLBox.h"
#include "puzzle/PoolExt.h"

namespace {

// Kept outside the pooled objects so the totals can still be read after those objects are
// destroyed.
struct Counts {
    int resets = 0;
    int disposes = 0;
    int destroyed = 0;
};

class Counted : public IPool {
  public:
    explicit Counted(Counts& counts) : counts_(counts) {}
    ~Counted() override { ++counts_.destroyed; }
    PoolType _PoolType() const override { return PoolType::Star; }
    void Reset() override { ++counts_.resets; }
    // Counts without freeing anything, so disposal and destruction can be checked separately.
    void Dispose() override { ++counts_.disposes; }
    bool _Reseted() const override { return reseted_; }
    void _Reseted(bool value) override { reseted_ = value; }

  private:
    Counts& counts_;
    // The idle mark: returning an object to its pool sets it, and handing the object out again
    // clears it.
    bool reseted_ = false;
};

// The factory and the objects it makes hold a reference to counts, so counts must outlive the
// pool. The tests declare it first for that reason.
PoolsGeneral CountedPool(Counts& counts) {
    return {PoolType::Star, [&counts] { return std::make_unique<Counted>(counts); }};
}

// The kinds these tests leave without a class start so whatever ran before (the game registers
// its effects when it starts), and get their classes back afterwards.
class Registry : public ::testing::Test {
  protected:
    static constexpr PoolType kUnregistered[] = {PoolType::Lipao, PoolType::Bom};

    void SetUp() override {
        ResetProcessState();
        for (std::size_t i = 0; i < std::size(kUnregistered); ++i) {
            // Saved before the empty factory replaces it; TearDown puts it back under the same
            // index.
            saved_[i] = PoolsGeneral::FactoryOf(kUnregistered[i]);
            PoolsGeneral::Register(kUnregistered[i], {});
        }
        // Runs after the clearing, so the tests below also depend on this call leaving Lipao and
        // Bom without a class.
        PoolExt::RegisterPools();
    }
    void TearDown() override {
        ResetProcessState();
        for (std::size_t i = 0; i < std::size(kUnregistered); ++i) {
            PoolsGeneral::Register(kUnregistered[i], saved_[i]);
        }
    }

  private:
    PoolsGeneral::Factory saved_[std::size(kUnregistered)];
};

}  // namespace

TEST_F(Registry, FirstGetMakesThePoolAndReturnedObjectsComeBack) {
    // Find looks without creating, so it gives null until the first Get makes the pool.
    EXPECT_EQ(PoolsMgr::Inst().Find(PoolType::LLLBox), nullptr);
    IPool* a = PoolsMgr::Get(PoolType::LLLBox);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(dynamic_cast<LLLBox*>(a), nullptr);
    PoolBase* pool = PoolsMgr::Inst().Find(PoolType::LLLBox);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->type, PoolType::LLLBox);
    EXPECT_EQ(pool->CreateCount(), 1);

    PoolsMgr::Reset(a);
    EXPECT_TRUE(a->_Reseted());
    // The same address comes back and CreateCount stays at 1: the object was reused, not rebuilt.
    EXPECT_EQ(PoolsMgr::Get(PoolType::LLLBox), a);
    EXPECT_FALSE(a->_Reseted());
    EXPECT_EQ(pool->CreateCount(), 1);
}

TEST_F(Registry, IdleObjectsLeaveInTheOrderTheyCameBack) {
    IPool* a = PoolsMgr::Get(PoolType::LLLBox);
    IPool* b = PoolsMgr::Get(PoolType::LLLBox);
    IPool* c = PoolsMgr::Get(PoolType::LLLBox);
    // Returned as b, a, c and handed out as b, a, c: first in, first out, unlike both creation
    // order and a stack.
    PoolsMgr::Reset(b);
    PoolsMgr::Reset(a);
    PoolsMgr::Reset(c);
    EXPECT_EQ(PoolsMgr::Get(PoolType::LLLBox), b);
    EXPECT_EQ(PoolsMgr::Get(PoolType::LLLBox), a);
    EXPECT_EQ(PoolsMgr::Get(PoolType::LLLBox), c);
    // The queue is empty by now, so a fourth object is created and the count reaches 4.
    EXPECT_NE(PoolsMgr::Get(PoolType::LLLBox), nullptr);
    EXPECT_EQ(PoolsMgr::Inst().Find(PoolType::LLLBox)->CreateCount(), 4);
}

TEST_F(Registry, NullAndForeignObjectsAreNotQueued) {
    PoolsMgr::Reset(nullptr);
    // Null leaves no trace, not even a pool, whereas the foreign object below does cause its pool
    // to be made.
    EXPECT_TRUE(PoolsMgr::Inst().dic.empty());

    // Lives on the stack, so a pool that queued it would later hand out or free memory it does not
    // own.
    LLLBox foreign;
    foreign._MaxTime(5000);
    engine::LogCapture log;
    PoolsMgr::Reset(&foreign);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    PoolBase* pool = PoolsMgr::Inst().Find(PoolType::LLLBox);
    ASSERT_NE(pool, nullptr);  // the pool is made all the same
    EXPECT_TRUE(pool->Queue().empty());
    EXPECT_EQ(foreign._BomTime, 5000);  // neither reset
    EXPECT_FALSE(foreign._Reseted());   // nor marked idle
}

TEST_F(Registry, KindWithoutAClassGivesNothingAndSaysSo) {
    engine::LogCapture log;
    EXPECT_EQ(PoolsMgr::Get(PoolType::Lipao), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("Lipao"));
    // The pool exists although creation failed, and the failed attempt is not counted.
    EXPECT_EQ(PoolsMgr::Inst().Find(PoolType::Lipao)->CreateCount(), 0);
}

TEST_F(Registry, KindRegisteredAfterItsPoolWasMadeCreatesItsClass) {
    {
        engine::LogCapture log;
        // Makes the pool while Bom has no factory. The later Get succeeds on that same pool, so a
        // pool must not settle for the factory it found when it was made.
        EXPECT_EQ(PoolsMgr::Get(PoolType::Bom), nullptr);
    }
    Counts counts;
    PoolsGeneral::Register(PoolType::Bom, [&counts] { return std::make_unique<Counted>(counts); });
    IPool* made = PoolsMgr::Get(PoolType::Bom);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(PoolsMgr::Inst().Find(PoolType::Bom)->CreateCount(), 1);
    PoolsMgr::DestroyInstance();  // while the counts still exist
}

TEST(Pool, ReturningTwiceResetsTwiceButQueuesOnce) {
    Counts counts;
    PoolsGeneral pool = CountedPool(counts);
    IPool* object = pool.Get();
    pool.Reset(object);
    // Runs the object's Reset again but adds no second queue entry; with two entries, two callers
    // could end up holding the same object.
    pool.Reset(object);
    EXPECT_EQ(counts.resets, 2);
    EXPECT_EQ(pool.Queue().size(), 1u);
    EXPECT_EQ(pool.Get(), object);
    EXPECT_NE(pool.Get(), object);  // not handed out a second time
}

TEST(Pool, FullPoolDisposesAndFreesTheExtraObject) {
    Counts counts;
    {
        PoolsGeneral pool = CountedPool(counts);
        EXPECT_EQ(pool.maxCount, 999);
        std::vector<IPool*> out;
        for (int i = 0; i < 1000; ++i) {
            // Lending 1000 objects works although maxCount is 999: the limit applies to idle
            // objects, not to those in use.
            out.push_back(pool.Get());
        }
        EXPECT_EQ(pool.CreateCount(), 1000);
        for (IPool* object : out) {
            // The first 999 returns fill the queue. The last one is still reset, then disposed and
            // freed, which gives 1000 resets but one disposal and one destruction.
            pool.Reset(object);
        }
        EXPECT_EQ(pool.Queue().size(), 999u);
        EXPECT_EQ(counts.resets, 1000);
        EXPECT_EQ(counts.disposes, 1);
        EXPECT_EQ(counts.destroyed, 1);
        EXPECT_EQ(pool.OwnedCount(), 999u);
        // The first object returned is still at the front, so a full pool drops the newcomer
        // rather than its oldest entry.
        EXPECT_EQ(pool.Queue().front(), out.front());
    }
    // The pool frees whatever it still holds.
    EXPECT_EQ(counts.destroyed, 1000);
}

TEST(Pool, AdoptedObjectsAreNotCountedAndComeBackLikeOthers) {
    Counts counts;
    PoolsGeneral pool = CountedPool(counts);
    // Ownership passes to the pool, yet the object counts as lent: it enters the queue once it is
    // returned with Reset.
    IPool* adopted = pool.Adopt(std::make_unique<Counted>(counts));
    ASSERT_NE(adopted, nullptr);
    EXPECT_EQ(pool.CreateCount(), 0);
    EXPECT_TRUE(pool.Queue().empty());
    pool.Reset(adopted);
    EXPECT_EQ(pool.Get(), adopted);

    engine::LogCapture log;
    EXPECT_EQ(pool.Adopt(std::make_unique<LLLBox>()), nullptr);  // wrong kind
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}
