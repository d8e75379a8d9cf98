#include "flow/LLLookCtrl.h"

#include <algorithm>
#include <string>

#include "flow/ImgMgr.h"
#include "flow/PendingResult.h"
#include "flow/UI.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/StoredKeys.h"
#include "foundation/TimeMgr.h"
#include "platform/engine/CheckedNumber.h"
#include "platform/engine/Log.h"
#include "puzzle/LLLookLogic.h"

// The tutorial is played until it has been finished or skipped once: a run that ends in the
// middle of it plays it again from its first board (see Show).
LLLookCtrl::LLLookCtrl()
    : isGuide(PlayerPrefsMgr::GetInt(Keys::IsGuide) == 0), _Model(LLLookModel::Presets()) {
    // A result the last run ended on counts before the level number is read.
    PendingResult::Settle();
    // Levels count from 1; a number outside the key's range can only come from a damaged store,
    // and the bounded read clamps it with an error.
    ImgMgr::_MaxLv = PlayerPrefsMgr::GetInt(Keys::LLKMaxNum);
    _Logic = std::make_unique<LLLookLogic>();
    SetPorts(LevelPorts{});

    std::weak_ptr<int> alive = alive_;
    if (auto* timers = Tesk::Time::TimeMgr::Instance()) {
        timers->AddEvent(Tesk::Time::TimeState::Index, [this, alive](int tick, float f) {
            if (!alive.expired()) {
                Update(tick, f);
            }
        });
    } else {
        engine::Log::Error("LLLookCtrl: no timer manager; the level clock will not run");
    }
}

LLLookCtrl::~LLLookCtrl() = default;

void LLLookCtrl::Update(int tick, float /*f*/) {
    if (_Status == GameTypeStatus::Update) {
        _Logic->Update(tick);
    }
}

int LLLookCtrl::PresetIndex(int lv) {
    const int d = lv <= 3 ? 1 : (lv <= 19 ? 2 : 3);
    const int index = (lv - 1) % d;
    return index < 0 ? 0 : index;
}

void LLLookCtrl::SetScreenProvider(std::function<BoardScreen()> provider) {
    screenProvider_ = std::move(provider);
    screenMade_ = false;
    screen_ = {};
}

void LLLookCtrl::SetPorts(const LevelPorts& ports) {
    LevelPorts p = ports;
    if (p.delayed == nullptr) {
        p.delayed = &timerCalls_;
    }
    if (p.sound == nullptr) {
        p.sound = &sounds_;
    }
    if (p.uiRoot == nullptr) {
        p.uiRoot = &touch_;
    }
    if (p.analytics == nullptr) {
        p.analytics = &analytics_;
    }
    if (p.progress == nullptr) {
        p.progress = &progress_;
    }
    _Logic->SetPorts(p);
}

BoardScreen& LLLookCtrl::Screen() {
    if (!screenMade_ && screenProvider_) {
        screen_ = screenProvider_();
        screenMade_ = true;
    }
    return screen_;
}

UI* LLLookCtrl::_UICtrl() {
    return Screen().ui;
}

void LLLookCtrl::Show(bool restart) {
    _Status = GameTypeStatus::Update;
    BoardScreen& screen = Screen();
    if (screen.ui != nullptr) {
        screen.ui->Show();
    }
    const int lv = ImgMgr::_MaxLv;
    _Logic->Init(_Model[static_cast<std::size_t>(PresetIndex(lv))], screen.wnd, lv, restart,
                 isGuide);
    // The logic has left the tutorial for a real level: it is never offered again, even if the
    // game is killed before the store's next periodic write.
    if (isGuide && !_Logic->isGuide && PlayerPrefsMgr::GetInt(Keys::IsGuide) == 0) {
        PlayerPrefsMgr::SetInt(Keys::IsGuide, 1);
        PlayerPrefsMgr::Commit();
    }
}

void LLLookCtrl::NextLv() {
    PassLv();
    Show(false);
}

int LLLookCtrl::NextLevel(int lv) {
    return std::min(engine::SaturatingAdd(lv, 1), Keys::LLKMaxNum.max);
}

void LLLookCtrl::PassLv() {
    ImgMgr::_MaxLv = NextLevel(ImgMgr::_MaxLv);
    PlayerPrefsMgr::SetInt(Keys::LLKMaxNum, ImgMgr::_MaxLv);
}

void LLLookCtrl::Close() {
    if (UI* ui = _UICtrl()) {
        ui->Hide();
    }
    CtrlMgr::Close();
}

int LLLookCtrl::GetAllPassNum() {
    return ImgMgr::_MaxLv;
}
