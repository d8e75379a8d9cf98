/*
 * Checks number conversions at the edges of their target types. One family reports a value that
 * does not fit as an empty optional, the other clamps or saturates to the nearest limit. The JSON
 * helpers follow the first and also refuse values that are not numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine/CheckedNumber.h"

namespace {

// Converting a double outside the integer's range is undefined in C++, so the range must be tested
// before the cast. Fractions are cut towards zero, so -7.9 gives -7.
TEST(CheckedNumber, DoublesBecomeIntegersOnlyWhenTheyFit) {
    struct Case {
        double in;
        std::optional<int> out;
    };
    const Case cases[] = {
        {0.0, 0},
        {-7.9, -7},
        {2147483647.0, 2147483647},
        {2147483648.0, std::nullopt},
        {-2147483648.0, -2147483647 - 1},
        {-2147483649.0, std::nullopt},
        {1e20, std::nullopt},
        {8e55, std::nullopt},
        {1e300, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::ToInteger<int>(c.in), c.out) << c.in;
    }
    // Just above the 64-bit maximum of about 9.22e18.
    EXPECT_EQ(engine::ToInteger<std::int64_t>(9.3e18), std::nullopt);
    EXPECT_EQ(engine::ToInteger<std::uint8_t>(-1.0), std::nullopt);
}

TEST(CheckedNumber, ClampsAndSaturates) {
    EXPECT_EQ(engine::ClampToInteger<int>(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(engine::ClampToInteger<int>(-1e300), std::numeric_limits<int>::min());
    // NaN compares false with both bounds, so it needs a rule of its own: the lower bound.
    EXPECT_EQ(engine::ClampToInteger<int>(std::nan(""), 3, 9), 3);
    EXPECT_EQ(engine::ClampToInteger<int>(5.5, 3, 9), 5);
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    EXPECT_EQ(engine::SaturatingAdd(max, 120), max);
    EXPECT_EQ(engine::SaturatingAdd(min, -1), min);
    EXPECT_EQ(engine::SaturatingAdd(40, 2), 42);
    EXPECT_EQ(engine::SaturatingSub(min, 1), min);
    // The true result is 2147483648, one more than an int can hold.
    EXPECT_EQ(engine::SaturatingSub(0, min), max);
}

TEST(CheckedNumber, JsonNumbersOfEveryKind) {
    using nlohmann::json;
    EXPECT_EQ(engine::JsonInteger<int>(json(42)), 42);
    // This is 2 to the power 32; cutting it to 32 bits would give a believable 0. The unsigned
    // case after it would turn into -1 in the same way.
    EXPECT_EQ(engine::JsonInteger<int>(json(4294967296LL)), std::nullopt);
    EXPECT_EQ(engine::JsonInteger<int>(json(18446744073709551615ULL)), std::nullopt);
    EXPECT_EQ(engine::JsonInteger<int>(json(1e20)), std::nullopt);
    EXPECT_EQ(engine::JsonInteger<int>(json("3")), std::nullopt);
    EXPECT_EQ(engine::JsonInteger<int>(json(true)), std::nullopt);
    EXPECT_EQ(engine::JsonFloat(json(0.5)), 0.5f);
    // Finite as a double, but far beyond the largest float of about 3.4e38.
    EXPECT_EQ(engine::JsonFloat(json(1e300)), std::nullopt);
    EXPECT_EQ(engine::JsonFloat(json::array()), std::nullopt);
}

}  // namespace
