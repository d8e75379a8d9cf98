#pragma once

#include <functional>
#include <string>
#include <vector>

#include "puzzle/LevelPorts.h"

// Records the result and revive windows, the effect, the sounds, the UI root's flag and the
// analytics calls of a level play. The revive offer's answer is kept so a test can give it.
class RecordingLevelPorts : public IContinueWnd,
                            public IGameOverWnd,
                            public ILipao,
                            public ISoundPlayer,
                            public IUiRoot,
                            public IAnalytics {
  public:
    struct Offer {
        bool isBom;
        int time;
    };
    struct Result {
        bool isWin;
        int starNum;
        int time;
        bool operator==(const Result&) const = default;
    };

    void Show(bool isBom, int time, std::function<void(bool)> cb) override {
        offers.push_back({isBom, time});
        answer = std::move(cb);
    }
    void Show(bool isWin, int starNum, int time) override {
        results.push_back({isWin, starNum, time});
    }
    void Won(int starNum, int time) override { held.push_back({true, starNum, time}); }
    void SetValue(float x, float y, int sx, int sy) override {
        fireworks.push_back({x, y, static_cast<float>(sx), static_cast<float>(sy)});
    }
    void PlayClip(const std::string& name, int num) override {
        sounds.push_back(name + "x" + std::to_string(num));
    }
    void CanTouch(bool isCan) override { touchable.push_back(isCan); }
    void StartLevel(int lv) override { startedLevels.push_back(lv); }

    // The ports with every slot but the delayed calls pointing here.
    LevelPorts Ports() {
        LevelPorts p;
        p.continueWnd = this;
        p.gameOverWnd = this;
        p.lipao = this;
        p.sound = this;
        p.uiRoot = this;
        p.analytics = this;
        return p;
    }

    // Answers the last revive offer.
    void Answer(bool isOver) {
        auto cb = std::move(answer);
        answer = nullptr;
        if (cb) {
            cb(isOver);
        }
    }

    std::vector<Offer> offers;
    std::vector<Result> results;
    // The wins held at the moment the board was cleared, before their result shows.
    std::vector<Result> held;
    std::vector<std::vector<float>> fireworks;
    std::vector<std::string> sounds;
    std::vector<bool> touchable;
    std::vector<int> startedLevels;
    std::function<void(bool)> answer;
};
