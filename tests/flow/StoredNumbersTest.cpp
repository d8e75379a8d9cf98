/*
 * Puts extreme numbers into the platform store or straight into the game's state and checks that
 * reads, sums and clock steps stay in bounds. StoredPlay decodes a sample file and writes it to
 * the store, then the fixture's Resume starts the controller, which loads the numbers through
 * PlayerPrefsMgr. The cache keeps the first value it reads for a key, so the store must be filled
 * before that read, or ResetStatics called in between. A LogCapture counts the errors, which come
 * from clamping a stored number and not from a sum that stops at its limit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "economy/MyData.h"
#include "flow/ImgMgr.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/Random.h"
#include "puzzle/LLLookLogic.h"
#include "support/GameWorld.h"

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// A stored level play as the damaged inputs hold it: the byte 'I', five little-endian 32-bit
// numbers (LLKMaxNum, BoxMaxTime, BoxCurTime, StarNum, BgID), then the "BoxData" text.
struct StoredPlay {
    int level = 0, maxTime = 0, curTime = 0, stars = 0, bg = 0;
    std::string box;

    // A missing or malformed file adds a failure and gives back zeros; the caller's first ASSERT
    // on the extreme value then stops the test.
    static StoredPlay Read(const std::string& name) {
        std::ifstream in(std::string(PELMORA_SOURCE_ASSETS) + "/../tests/data/repro/" + name,
                         std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        StoredPlay p;
        // 21 is the tag byte plus five numbers of four bytes. A file of exactly 21 bytes is
        // accepted and gives an empty box.
        if (bytes.size() < 21 || bytes[0] != 'I') {
            ADD_FAILURE() << name << " is not a stored level play";
            return p;
        }
        // The order of the pointers is the order of the numbers in the file.
        int* fields[] = {&p.level, &p.maxTime, &p.curTime, &p.stars, &p.bg};
        for (int i = 0; i < 5; ++i) {
            std::uint32_t v = 0;
            // Goes from the highest byte down, so FF FF FF 7F builds up as 7F, 7FFF, 7FFFFF,
            // 7FFFFFFF, which is kIntMax. The cast to unsigned char keeps a byte such as FF from
            // being sign-extended over the bits already gathered. StarNum (i = 3) is read from
            // bytes 13 to 16.
            for (int b = 3; b >= 0; --b) {
                v = (v << 8) |
                    static_cast<unsigned char>(bytes[static_cast<std::size_t>(1 + 4 * i + b)]);
            }
            *fields[i] = static_cast<int>(v);
        }
        p.box = bytes.substr(21);
        return p;
    }

    // Puts the values into the platform store, as a previous run would have left them.
    void Store() const {
        // Written past PlayerPrefsMgr, so the numbers arrive unbounded and the game's own read is
        // the first to check them.
        engine::PlatformStore::SetInt("LLKMaxNum", level);
        engine::PlatformStore::SetInt("BoxMaxTime", maxTime);
        engine::PlatformStore::SetInt("BoxCurTime", curTime);
        engine::PlatformStore::SetInt("StarNum", stars);
        engine::PlatformStore::SetInt("BgID", bg);
        engine::PlatformStore::SetString("BoxData", box);
    }
};

class StoredNumbersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // A fixed seed gives each test the same random sequence. The world member is already
        // constructed when SetUp runs.
        engine::Random::InitState(3);
    }

    // Starts the controller on what the store holds, past the tutorial.
    LLLookLogic& Resume() {
        // Goes through the cache, which the controller reads; with 0 it would open the tutorial
        // instead of the saved level.
        PlayerPrefsMgr::SetInt("IsGuide", 1);
        world.StartController();
        world.ctrl->Show();
        return world.logic();
    }

    GameWorld world;
};

TEST_F(StoredNumbersTest, StarsAtTheTopOfTheIntAreBoundedAndTheFirstLinkDoesNotOverflow) {
    const StoredPlay play = StoredPlay::Read("savedboard-stars-intmax.bin");
    ASSERT_EQ(play.stars, kIntMax);
    play.Store();
    engine::LogCapture log;
    LLLookLogic& logic = Resume();
    // Exactly one error means the other numbers of the sample were read without complaint.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("StarNum"));
    ASSERT_FALSE(logic._Box.empty()) << "the saved board is resumed";
    EXPECT_EQ(logic._StarNum, Keys::kMaxStars);
    EXPECT_EQ(logic._BgID, play.bg);

    ASSERT_TRUE(world.screen.LinkAnyPair());
    // A link adds lastLine stars, here on top of the bounded value rather than the stored one.
    EXPECT_EQ(logic._StarNum, Keys::kMaxStars + world.screen.lastLine);
    // A sum at the very top stops there.
    logic._StarNum = kIntMax;
    ASSERT_TRUE(world.screen.LinkAnyPair());
    EXPECT_EQ(logic._StarNum, kIntMax);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(StoredNumbersTest, AClockAtTheBottomOfTheIntIsBoundedAndRunsOutAtOnce) {
    const StoredPlay play = StoredPlay::Read("savedboard-clock-intmin.bin");
    ASSERT_EQ(play.curTime, kIntMin);
    play.Store();
    engine::LogCapture log;
    LLLookLogic& logic = Resume();
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("BoxCurTime"));
    ASSERT_FALSE(logic._Box.empty());
    // A negative clock is legal down to this bound, so the value is raised to it and not to zero.
    EXPECT_EQ(logic._CurTime, -Keys::kMaxTimeMs);
    EXPECT_EQ(logic._AllTime, play.maxTime);

    logic.TouchBox();
    // The clock is already below zero, so a few frames are enough to end the level.
    ASSERT_TRUE(world.RunUntilEnd(64));
    ASSERT_EQ(world.ports.offers.size(), 1u);
    EXPECT_FALSE(world.ports.offers[0].isBom);
    // The step itself stops at the end of the int.
    logic._Status = LLKStatus::Start;
    logic._CurTime = kIntMin;
    // Taking 16 from kIntMin would not fit an int; the clock stays where it is.
    logic.Update(16);
    EXPECT_EQ(logic._CurTime, kIntMin);
}

// Each declared number outside its range is clamped into it once, with one error naming it; a
// number inside is read as it is.
TEST_F(StoredNumbersTest, NumbersOutsideTheirRangeAreClampedWithOneError) {
    struct Case {
        const StoredIntKey& key;
        int stored;
        int read;
    };
    // Rows with equal numbers, such as BoxMaxTime 150000 or BoxCurTime -16, lie inside the range
    // and expect no error. BgID shows both ends: 99 reads as 5 and -1 as 0.
    const Case cases[] = {
        {Keys::MyDataCoinNum, -5, 0},
        {Keys::MyDataCoinNum, kIntMax, kIntMax},
        {Keys::Bom_Num, -1, 0},
        {Keys::Refash_Num, kIntMin, 0},
        {Keys::Tip_Num, -3, 0},
        {Keys::BgID, 99, 5},
        {Keys::BgID, -1, 0},
        {Keys::BoxMaxTime, -100000, 0},
        {Keys::BoxMaxTime, 150000, 150000},
        {Keys::BoxCurTime, kIntMax, Keys::kMaxTimeMs},
        {Keys::BoxCurTime, -16, -16},
        {Keys::StarNum, -2, 0},
        {Keys::LLKMaxNum, kIntMax, Keys::kMaxLevel},
        {Keys::LLKMaxNum, 0, 1},
        {Keys::ResultCoins, kIntMax, Keys::kMaxReward},
        {Keys::ResultLv, -1, 0},
        {Keys::MyDataMusic, 7, 1},
        {Keys::IsGuide, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key.name) + " " + std::to_string(c.stored));
        // Several rows share a key; without the reset the cache would answer with the previous
        // row's value.
        PlayerPrefsMgr::ResetStatics();
        engine::PlatformStore::SetInt(c.key.name, c.stored);
        engine::LogCapture log;
        EXPECT_EQ(PlayerPrefsMgr::GetInt(c.key), c.read);
        // The second read comes from the cache, so the error count below must still be one.
        EXPECT_EQ(PlayerPrefsMgr::GetInt(c.key), c.read);
        const int errors = c.stored == c.read ? 0 : 1;
        EXPECT_EQ(log.Count(engine::LogType::Error), errors);
        if (errors == 1) {
            EXPECT_TRUE(log.Contains(std::string(c.key.name)));
        }
        // The store keeps what it had until the game writes the key.
        EXPECT_EQ(engine::PlatformStore::GetInt(c.key.name), c.stored);
    }
}

TEST_F(StoredNumbersTest, TheWalletLoadsBoundedNumbersAndItsSumsSaturate) {
    engine::PlatformStore::SetInt("MyDataCoinNum", -40);
    engine::PlatformStore::SetInt("Bom_Num", -2);
    // Makes Load read the store again instead of values the fixture's world may have cached.
    PlayerPrefsMgr::ResetStatics();
    MyData::Load();
    EXPECT_EQ(MyData::_CoinNum(), 0);
    EXPECT_EQ(MyData::Bom_Num(), 0);
    // No stock and no coins: the tool is refused.
    EXPECT_FALSE(MyData::Bom());

    MyData::_CoinNum(kIntMax);
    MyData::SetCoin(500);
    EXPECT_EQ(MyData::_CoinNum(), kIntMax);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("MyDataCoinNum", 0), kIntMax);
    // kIntMax + kIntMin is -1, and a balance below zero becomes 0.
    MyData::SetCoin(kIntMin);
    EXPECT_EQ(MyData::_CoinNum(), 0);
}

TEST_F(StoredNumbersTest, AHugeLevelIsBoundedForTheNextLevelAndTheThemePrices) {
    engine::PlatformStore::SetInt("LLKMaxNum", kIntMax);
    engine::LogCapture log;
    PlayerPrefsMgr::SetInt("IsGuide", 1);
    world.StartController();
    EXPECT_EQ(ImgMgr::_MaxLv, Keys::kMaxLevel);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    world.ctrl->NextLv();
    EXPECT_EQ(ImgMgr::_MaxLv, Keys::kMaxLevel);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("LLKMaxNum", 0), Keys::kMaxLevel);
    // By this formula two more levels take 80 off the price. That is why the lowest _MaxLv below
    // pushes the price up to kIntMax and the highest pushes it down to kIntMin.
    EXPECT_EQ(ImgMgr::GetOpenCoin(22), (1600 - (Keys::kMaxLevel - 1) / 2) * 80 - 80);

    // Whatever level it is handed, a price is worked without overflow.
    ImgMgr::_MaxLv = kIntMin;
    EXPECT_EQ(ImgMgr::GetOpenCoin(22), kIntMax);
    ImgMgr::_MaxLv = kIntMax;
    EXPECT_EQ(ImgMgr::GetOpenCoin(0), kIntMin);
    // Adding one to kIntMax would overflow; the level lands on the upper bound instead.
    world.ctrl->NextLv();
    EXPECT_EQ(ImgMgr::_MaxLv, Keys::kMaxLevel);
}

}  // namespace
