/*
 * Supplies the board presets and turns a drawn time budget from seconds into milliseconds.
 */
#include "puzzle/LLLookModel.h"

#include "platform/engine/Random.h"

LLLookModel::LLLookModel(std::uint8_t id, std::uint8_t _w, std::uint8_t h, int max, int min)
    : _ModelID(id), _MaxWidth(_w), _MaxHeight(h), _MinTime(min), _MaxTime(max) {}

int LLLookModel::GetTime() {
    // A draw of 150 seconds is stored and returned as 150 * 1000 = 150000.
    _AllTime = engine::Random::Range(_MinTime, _MaxTime) * 1000;
    return _AllTime;
}

std::array<LLLookModel, 3> LLLookModel::Presets() {
    return {LLLookModel(0, 5, 8, 140, 160), LLLookModel(1, 6, 10, 200, 220),
            LLLookModel(2, 7, 12, 260, 280)};
}
