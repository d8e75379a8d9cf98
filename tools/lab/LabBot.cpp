/*
 * Gives the bots their skill settings and their random draws. A profile is looked up by name in
 * one table built on first use, and BotDice turns uniform numbers into normal and then log-normal
 * ones for the bots' timings. PlaySeed hashes run, level and play into one number, so a play's
 * seed can be worked out without going through the plays before it.
 */
#include "LabBot.h"

#include <cmath>
#include <numbers>

namespace lab {

const std::vector<BotProfile>& Profiles() {
    // Built once and never changed, so the pointers FindProfile hands out stay good. Fields not
    // set here keep the header's defaults, such as 1.5 wrongPickSeconds for expert.
    static const std::vector<BotProfile> profiles = [] {
        std::vector<BotProfile> p;
        BotProfile perfect;
        perfect.name = "perfect";
        perfect.order = SearchOrder::Hint;
        perfect.pairMedian = 0.8;
        perfect.pairSpread = 0.0;
        perfect.reshuffleWhenStuck = false;
        p.push_back(perfect);

        BotProfile expert;
        expert.name = "expert";
        expert.order = SearchOrder::Nearest;
        expert.pairMedian = 1.6;
        expert.pairSpread = 0.4;
        expert.wrongPickRate = 0.03;
        expert.hintAfter = 12.0;
        expert.bombBelowShare = 0.1;
        expert.reviveChance = 0.5;
        expert.maxRevives = 1;
        expert.doubleChance = 0.3;
        p.push_back(expert);

        BotProfile casual;
        casual.name = "casual";
        casual.order = SearchOrder::Random;
        casual.pairMedian = 3.0;
        casual.pairSpread = 0.6;
        casual.wrongPickRate = 0.1;
        casual.hintAfter = 15.0;
        casual.bombBelowShare = 0.15;
        casual.reviveChance = 0.7;
        casual.maxRevives = 2;
        casual.doubleChance = 0.5;
        p.push_back(casual);

        BotProfile beginner;
        beginner.name = "beginner";
        beginner.order = SearchOrder::Random;
        beginner.pairMedian = 4.5;
        beginner.pairSpread = 0.7;
        beginner.wrongPickRate = 0.2;
        beginner.wrongPickSeconds = 2.0;
        beginner.hintAfter = 20.0;
        beginner.bombBelowShare = 0.2;
        beginner.reviveChance = 0.8;
        beginner.maxRevives = 2;
        beginner.doubleChance = 0.6;
        p.push_back(beginner);
        return p;
    }();
    return profiles;
}

const BotProfile* FindProfile(const std::string& name) {
    for (const BotProfile& p : Profiles()) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

double BotDice::Normal() {
    // Value() includes 0; the logarithm needs it excluded.
    double u1 = Uniform();
    while (u1 <= 0.0) {
        u1 = Uniform();
    }
    const double u2 = Uniform();
    // The matching sine value is dropped, so nothing is kept between calls and each call takes at
    // least two uniform draws.
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

double BotDice::LogNormal(double median, double spread) {
    // With median 1.6, spread 0.4 and a normal draw of 1 this gives about 2.39. A spread of 0
    // takes no draw, so the generator does not advance.
    return spread <= 0.0 ? median : median * std::exp(spread * Normal());
}

namespace {

// Each step can be undone, so two different inputs never give the same output.
std::uint64_t Mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

std::uint32_t PlaySeed(std::uint32_t runSeed, int lv, int play) {
    // Hashing between the joins makes their order count: a plain xor would give level 2, play 3
    // the same seed as level 3, play 2.
    const std::uint64_t z =
        Mix(Mix(Mix(runSeed) ^ static_cast<std::uint32_t>(lv)) ^ static_cast<std::uint32_t>(play));
    return static_cast<std::uint32_t>(z ^ (z >> 32));
}

}  // namespace lab
