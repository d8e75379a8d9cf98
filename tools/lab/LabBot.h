#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Random.h"

namespace lab {

// How a bot chooses among the pairs that can be linked.
enum class SearchOrder : std::uint8_t {
    Hint,     // the pair the hint would show (the first in list order)
    Nearest,  // the pair whose tile lies nearest to the tile it linked last
    Random,   // any linkable pair, all equally likely
};

// A simulated player of a stated skill. Times are seconds of play.
struct BotProfile {
    std::string name;
    SearchOrder order = SearchOrder::Hint;
    // Time to find and tap one pair: a log-normal draw with this median and spread (the
    // standard deviation of its logarithm), longer when few pairs can be linked.
    double pairMedian = 2.0;
    double pairSpread = 0.5;
    // Chance per pair of first tapping two tiles that do not link, and the time that costs.
    double wrongPickRate = 0.0;
    double wrongPickSeconds = 1.5;
    // Uses the hint tool when the search would take longer than this (0: never).
    double hintAfter = 0.0;
    // Uses the bomb tool when less than this share of the budget is left (0: never).
    double bombBelowShare = 0.0;
    // Uses the reshuffle tool when it sees no linkable pair.
    bool reshuffleWhenStuck = true;
    // Chance of watching the revive video when the offer comes, and the most revives a level.
    double reviveChance = 0.0;
    int maxRevives = 0;
    // Chance of watching the video that doubles a won level's coins or the online gift.
    double doubleChance = 0.0;
};

// The bots of the lab, from a perfect player down to a beginner.
const std::vector<BotProfile>& Profiles();
// The profile of that name, or nullptr.
const BotProfile* FindProfile(const std::string& name);

// The bot's own draws, apart from the game's generators so that its choices never move a deal.
class BotDice {
  public:
    explicit BotDice(std::uint32_t seed) : gen_(seed) {}
    double Uniform() { return gen_.Value(); }
    int Below(int n) { return gen_.Range(0, n); }
    // A standard normal draw (Box-Muller), the same on every machine.
    double Normal();
    double LogNormal(double median, double spread);

  private:
    engine::RandomGenerator gen_;
};

// A seed for level play `play` of level lv in a run seeded with runSeed.
std::uint32_t PlaySeed(std::uint32_t runSeed, int lv, int play);

}  // namespace lab
