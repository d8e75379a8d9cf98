#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "economy/TaskCounter.h"
#include "flow/UI.h"
#include "puzzle/BomCountdown.h"
#include "puzzle/ILLLookWnd.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookLogic.h"
#include "puzzle/Point.h"

// A board screen without a screen: it records what the level logic asks of it and calls the
// rules exactly as the real screen does (the bomb countdown in UpdateBar, the stuck check after
// a move, the link of two tapped tiles), so whole level plays run headless through the game's
// own code. It decides nothing itself, as the real screen decides nothing.
class RecordingBoardScreen : public UI, public ILLLookWnd {
  public:
    RecordingBoardScreen() = default;
    ~RecordingBoardScreen() override = default;

    // UI
    void Show() override { ++shows; }
    void Hide() override { ++hides; }

    // ILLLookWnd
    void BeginGame() override { ++beginGames; }
    bool UpdateBar(int curTime, int allTime) override {
        ++updateBars;
        lastBar = {curTime, allTime};
        if (logic_ != nullptr) {
            logic_->SaveTime();
        }
        const BomCountdown::Step step = bom.CountDown(*this);
        if (step.digit >= 0) {
            bomDigits.push_back(step.digit);
        }
        return step.state == BomCountdown::State::Exploded;
    }
    void RestartDraw(std::vector<LLLBox*>& box, LLLookLogic& logic, int maxWidth,
                     int maxHeight) override {
        ++redraws;
        logic_ = &logic;
        size = {maxWidth, maxHeight};
        onScreen = box;
        bom = BomCountdown::Of(onScreen);
    }
    void MoveXY(bool b) override {
        moves.push_back(b);
        if (logic_ != nullptr && logic_->CanAutoRandomPos()) {
            ++stuckShuffles;
        }
    }
    void YinDaoUpdate() override { ++yinDaoUpdates; }
    void Bom(std::vector<LLLBox*>& removeBox) override {
        bombed.push_back(static_cast<int>(removeBox.size()));
        bombedTiles = removeBox;
        for (LLLBox* b : removeBox) {
            // The screen bursts them before the rules give them back to the pool.
            bombedStillInPlay = bombedStillInPlay && !b->_Reseted();
            TakeOff(b);
        }
    }
    void SetDestroyBom() override {
        ++destroyedBombs;
        bom.End();
        TaskCounter::Complete(TaskType::CLEAR_BOM, 1, false);
    }
    void ShowLevelUp() override { ++levelUps; }
    float WndX() const override { return 20.0f; }
    float WndY() const override { return 30.0f; }

    // What the screen does for a second tap: the rules link the two tiles or refuse. Returns
    // whether they were linked.
    bool Link(LLLBox* a, LLLBox* b) {
        if (logic_ == nullptr) {
            return false;
        }
        logic_->TouchBox();
        std::vector<Point*> points;
        if (!logic_->CanLLL(a, b, points, false)) {
            return false;
        }
        lastLine = static_cast<int>(points.size());
        TakeOff(a);
        TakeOff(b);
        logic_->OnAction();
        return true;
    }

    // Links the first linkable same-picture pair in board order; false when there is none.
    bool LinkAnyPair() {
        if (logic_ == nullptr) {
            return false;
        }
        const std::vector<LLLBox*> box = logic_->_Box;
        std::vector<Point*> points;
        for (std::size_t i = 0; i + 1 < box.size(); ++i) {
            for (std::size_t j = i + 1; j < box.size(); ++j) {
                if (box[i]->_ImgIndex == box[j]->_ImgIndex &&
                    logic_->GetLinePoint(box[i], box[j], points, false)) {
                    return Link(box[i], box[j]);
                }
            }
        }
        return false;
    }

    // Links pairs until the board is empty; returns the number of links made.
    int ClearBoard() {
        int links = 0;
        while (logic_ != nullptr && !logic_->_Box.empty() && LinkAnyPair()) {
            ++links;
        }
        return links;
    }

    LLLookLogic* logic() const { return logic_; }

    int shows = 0, hides = 0, beginGames = 0, updateBars = 0, redraws = 0, stuckShuffles = 0;
    int yinDaoUpdates = 0, destroyedBombs = 0, levelUps = 0, lastLine = 0;
    std::pair<int, int> lastBar{0, 0};
    std::pair<int, int> size{0, 0};
    std::vector<bool> moves;
    std::vector<int> bombed;
    std::vector<LLLBox*> bombedTiles;
    bool bombedStillInPlay = true;
    std::vector<LLLBox*> onScreen;
    BomCountdown bom;
    // The seconds written on the bomb tile, in order.
    std::vector<int> bomDigits;

  private:
    void TakeOff(LLLBox* b) {
        const auto it = std::find(onScreen.begin(), onScreen.end(), b);
        if (it != onScreen.end()) {
            onScreen.erase(it);
        }
    }

    LLLookLogic* logic_ = nullptr;
};
