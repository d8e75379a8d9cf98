#pragma once

#include <cstdint>
#include <random>

namespace engine {

// A seedable uniform generator whose draws are the same on every machine and standard library
// (the distributions of <random> are not, so the mapping to ranges is our own).
class RandomGenerator {
  public:
    explicit RandomGenerator(std::uint32_t seed = 5489u) : engine_(seed), seed_(seed) {}

    void Seed(std::uint32_t seed) {
        engine_.seed(seed);
        seed_ = seed;
    }
    // The seed last given (a reseed's is not), which a session's replay starts from.
    std::uint32_t seed() const { return seed_; }
    // Seeds the generator anew from its own next draw mixed with salt: the result depends on the
    // seed the generator was given and on salt, never on salt alone.
    void Reseed(std::uint64_t salt);

    // A whole number from min up to but excluding max. With min > max the range runs the other
    // way, from max (excluded) up to min; with min == max it is min.
    int Range(int min, int max);
    // A float from min to max, both included.
    float Range(float min, float max);
    // A float from 0 to 1, both included.
    float Value();

  private:
    std::uint32_t Below(std::uint32_t bound);
    std::mt19937 engine_;
    std::uint32_t seed_;
};

// The two generators of the game: the shared one feeds the rules (dealing, shuffles, bomb tiles,
// time budgets) and is what seeding affects; the cosmetic one feeds animations and other looks,
// so that an animation never changes a dealt board.
class Random {
  public:
    static RandomGenerator& Shared();
    static RandomGenerator& Cosmetic();

    static void InitState(int seed) { Shared().Seed(static_cast<std::uint32_t>(seed)); }
    // The reseed before a shuffle: salted (with the game time and the level), yet decided by the
    // seed the shared generator was given.
    static void Reseed(std::uint64_t salt) { Shared().Reseed(salt); }
    static int Range(int min, int max) { return Shared().Range(min, max); }
    static float Range(float min, float max) { return Shared().Range(min, max); }
    static float Value() { return Shared().Value(); }
};

}  // namespace engine
