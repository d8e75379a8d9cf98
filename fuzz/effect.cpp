// An effect file (assets/Effect/<name>.json): its emitters, bursts and trail.
//
// Input: the text of the file. A definition that reads is played, moved and drawn for a second
// of frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "JsonMutator.h"
#include "platform/engine/Random.h"
#include "platform/render/Offscreen.h"
#include "platform/render/ParticleEffect.h"

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    return fuzzsupport::MutateJson(data, size, maxSize, seed, 0, false);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto def = render::EffectDef::Parse(fuzzsupport::Text(data, size), "fuzzed");
    if (!def) {
        return 0;
    }
    engine::Random::Cosmetic().Seed(1);
    render::ParticleEffect effect(def);
    effect.SetPosition(80, 140);
    effect.Play();
    static render::Offscreen screen(160, 284);
    for (int frame = 0; frame < 30; ++frame) {
        effect.SetPosition(80 + static_cast<float>(frame) * 2, 140);
        effect.Update(1.0f / 30, render::Affine{});
        if (frame % 10 == 9) {
            effect.Draw(screen.canvas());
        }
    }
    effect.Stop();
    effect.Update(0.5f, render::Affine{});
    return 0;
}
