#include "windows/UIBase.h"

#include <algorithm>

#include "economy/MyData.h"
#include "flow/Narration.h"
#include "foundation/AccessOptions.h"
#include "foundation/SoundManager.h"
#include "foundation/TimeMgr.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Repeat.h"
#include "platform/engine/StaticReset.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"
#include "services/SDKUtils.h"
#include "windows/CoinTargets.h"
#include "windows/ScreenSpace.h"
#include "windows/WindowOpeners.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Windows,
                                        &WindowBase::CollectClosed);

// Both lists are never destroyed: a root still alive at exit tears its windows down after the
// ordinary statics are gone, and each window then leaves the first and joins the second.
std::vector<WindowBase*>& Registry() {
    static auto* windows = new std::vector<WindowBase*>();
    return *windows;
}

std::vector<std::unique_ptr<WindowBase>>& Graveyard() {
    static auto* closed = new std::vector<std::unique_ptr<WindowBase>>();
    return *closed;
}

std::function<void(const std::string&)>& SoundPlayer() {
    static std::function<void(const std::string&)> player;
    return player;
}

// Closing animations of several windows may overlap; the root takes touches again only when
// the last of them has ended.
int& TouchLocks() {
    static int locks = 0;
    return locks;
}

}  // namespace

WindowBase::WindowBase(std::string wndName) : wndName_(std::move(wndName)) {}

WindowBase::~WindowBase() {
    if (Wnd != nullptr) {
        // A window its owner destroys while it is still shown takes its component with it.
        Wnd->RemoveOnDisposed(wndGoneHandle_);
        ui::GComponent* wnd = Wnd;
        Release();
        wnd->Dispose();
    }
}

void WindowBase::Build() {
    PlugWindowCoinTargets();
    Registry().push_back(this);
    Init(wndName_);
    if (Wnd == nullptr) {
        // A window that cannot be built does not exist; the next Instance tries again.
        std::erase(Registry(), this);
        ForgetInstance();
        return;
    }
    auto* dipanel = ui::Find<ui::GComponent>(Wnd, "dipanel");
    ui::GComponent* holder = dipanel != nullptr ? dipanel : Wnd;
    close_btn = ui::Find<ui::GButton>(holder, "close_btn");
    if (close_btn != nullptr) {
        ui::OnClick(close_btn, [this] {
            PlaySound(kButtonSound);
            // The click's context does not outlive the click, so the delayed close gets none;
            // the call is the window's own and goes with it.
            Wnd->DelayedCall(kCloseButtonDelay, [this] { close(nullptr); });
        });
    }
    close_panel = Wnd->FindChild("close_panel");
    if (close_panel != nullptr) {
        ClosePanel();
        InitEffect();
        // A dialog lies over the screen: a notch must not push its buttons under the banner.
        screen::KeepAboveBanner(*Wnd, ui::GRoot::inst());
        // Before the opening animation moves the pieces.
        footprint_ = screen::Footprint(*Wnd);
    }
    if (close_btn != nullptr) {
        ShowEffect();
    }
    Construct();
    CoverCoinDisplays();
    // A window opens as it is built.
    SayTitleSoon();
}

void WindowBase::CoverCoinDisplays() {
    const bool notch = ui::GRoot::HasInstance() && screen::NotchShift(ui::GRoot::inst()) > 0;
    for (WindowBase* w : Registry()) {
        if (w->_CoinBtn == nullptr || w->Wnd == nullptr) {
            continue;
        }
        bool covered = false;
        if (notch) {
            const ui::Rect coin = screen::LaidOut(*w->_CoinBtn, *w->Wnd);
            covered = std::any_of(Registry().begin(), Registry().end(), [&](const WindowBase* d) {
                return d != w && d->close_panel != nullptr && d->Wnd != nullptr &&
                       d->Wnd->visible() && screen::Overlap(d->footprint_, coin);
            });
        }
        // A covered display may show for a flight of coins: hidden again.
        if (covered || covered != w->coinCovered_) {
            w->coinCovered_ = covered;
            w->_CoinBtn->visible(!covered);
        }
    }
}

void WindowBase::RevealCoinDisplays() {
    for (WindowBase* w : Registry()) {
        if (w->coinCovered_ && w->_CoinBtn != nullptr) {
            w->_CoinBtn->visible(true);
        }
    }
}

void WindowBase::Init(const std::string& wndName) {
    ui::GRoot& root = ui::GRoot::inst();
    auto object = ui::UIPackage::CreateObjectAs<ui::GComponent>(PkgName(), wndName);
    if (!object) {
        engine::Log::Error("Window " + wndName + ": cannot be built from the package " + PkgName());
        return;
    }
    object->name(wndName);
    Wnd = static_cast<ui::GComponent*>(root.AddChild(std::move(object)));
    wndGoneHandle_ = Wnd->OnDisposed(life_, [this] { OnWndGone(); });
    Wnd->batching(_IsBatching());
    screen::PlaceAtOffset(*Wnd, root);
    InitLanguage();
    ShowOk();
    PreMove();
}

bool WindowBase::Visible() const {
    return Wnd != nullptr && Wnd->visible();
}

void WindowBase::ClosePanel() {
    ui::OnClick(close_panel, [this](ui::EventContext& e) { close(&e); });
}

void WindowBase::ShowSound() {
    PlaySound(kOpenSound);
}

void WindowBase::InitEffect() {
    show_act = {Wnd->FindTransition("up_in"), Wnd->FindTransition("left_in")};
    close_act = {Wnd->FindTransition("down_out"), Wnd->FindTransition("right_out")};
    ran = engine::Random::Cosmetic().Range(0, 2);
}

void WindowBase::ShowEffect() {
    if (show_act.empty()) {
        return;
    }
    ran = engine::Random::Cosmetic().Range(0, 2);
    if (ui::Transition* t = show_act[static_cast<size_t>(ran)]) {
        // Reduced motion: the window only fades in, in the same time.
        t->still(access_options::ReducedMotion());
        t->Play();
    }
    ShowSound();
}

void WindowBase::InitLanguage() {
    if (Wnd == nullptr) {
        return;
    }
    if (ui::Controller* language = Wnd->FindController("language")) {
        const std::string key = SDKUtils::inst().GetLanguage();
        if (language->HasPage(key)) {
            language->selectedPage(key);
        } else {
            engine::Log::Error("Window " + wndName_ + ": no language page \"" + key + "\"");
        }
    }
}

void WindowBase::InitCoin() {
    _CoinBtn = ui::Bind<ui::GButton>(Wnd, "CoinBtn", [] {
        WindowOpeners::Open(WindowOpeners::kShop);
        PlaySound(kButtonSound);
    });
    if (_CoinBtn != nullptr && !coinRegistered_) {
        MyData::AddCoinDisplay(this);
        coinRegistered_ = true;
    }
    UpdateCoin(MyData::ShownCoins());
}

void WindowBase::CoinIconMiddle(ui::Vec2& at) const {
    if (_CoinBtn == nullptr) {
        return;
    }
    if (const auto* icon = ui::Get<ui::GObject>(_CoinBtn, "icon")) {
        at = _CoinBtn->LocalToGlobal(icon->xy() +
                                     ui::Vec2(icon->width() * 0.5f, icon->height() * 0.5f));
    }
}

void WindowBase::UpdateCoin(int num) {
    if (_CoinBtn != nullptr) {
        _CoinBtn->title(std::to_string(num));
    }
}

void WindowBase::SetGlobalData(int coin_num, int /*star_num*/) {
    UpdateCoin(coin_num);
}

void WindowBase::close(ui::EventContext* /*context*/) {
    if (Wnd == nullptr) {
        return;
    }
    ui::Transition* anim = close_act.empty() ? nullptr : close_act[static_cast<size_t>(ran)];
    if (anim == nullptr) {
        Wnd->Dispose();
        return;
    }
    if (anim->isPlaying()) {
        return;
    }
    closing_ = true;
    LockTouches(true);
    anim->still(access_options::ReducedMotion());
    anim->Play([this] {
        LockTouches(false);
        closing_ = false;
        if (Wnd != nullptr) {
            Wnd->Dispose();
        }
    });
}

void WindowBase::Close() {
    PlaySound(kButtonSound);
    close(nullptr);
}

void WindowBase::Hide() {
    if (Wnd != nullptr) {
        Wnd->visible(false);
        CoverCoinDisplays();
    }
}

void WindowBase::Show() {
    if (Wnd == nullptr) {
        return;
    }
    InitLanguage();
    if (!Wnd->visible()) {
        ShowEffect();
        SayTitleSoon();
    }
    Wnd->visible(true);
    if (ui::GComponent* parent = Wnd->parent()) {
        parent->SetChildIndex(Wnd, parent->numChildren());
    }
    CoverCoinDisplays();
}

void WindowBase::SayTitleSoon() {
    if (!narration::On()) {
        return;
    }
    // On the next frame, once the window has set the texts it opens with; not when it has been
    // hidden again meanwhile.
    ui::GRoot::inst().timers().CallLaterUnbound(0.0f, [this, life = std::weak_ptr<void>(life())] {
        if (!life.expired() && Wnd != nullptr && Wnd->visible()) {
            narration::Say(SpokenTitle());
        }
    });
}

std::string WindowBase::SpokenTitle() const {
    return Wnd != nullptr ? narration::TitleWords(*Wnd) : std::string();
}

void WindowBase::Update(int /*t1*/, float /*t2*/) {}

std::shared_ptr<Tesk::Time::TimeEvent> WindowBase::AddUpdateTimer(int intervalMs) {
    return Tesk::Time::TimeMgr::AddInterEvent(
        [this](int t1, float t2) {
            // Closed but not yet collected: nothing to update.
            if (Wnd != nullptr) {
                Update(t1, t2);
            }
        },
        intervalMs, engine::kRepeatForever, life_.token());
}

void WindowBase::LockTouches(bool lock) {
    if (lock == lockHeld_) {
        return;
    }
    lockHeld_ = lock;
    int& locks = TouchLocks();
    locks = std::max(0, locks + (lock ? 1 : -1));
    if (ui::GRoot::HasInstance()) {
        ui::GRoot::inst().touchable(locks == 0);
    }
}

void WindowBase::Release() {
    LockTouches(false);
    closing_ = false;
    if (coinRegistered_) {
        MyData::RemoveCoinDisplay(this);
        coinRegistered_ = false;
    }
    std::erase(Registry(), this);
    CoverCoinDisplays();
    Wnd = nullptr;
    close_panel = nullptr;
    close_btn = nullptr;
    _CoinBtn = nullptr;
    show_act.clear();
    close_act.clear();
}

void WindowBase::OnWndGone() {
    Release();
    // The last thing done here: for a registered instance it hands the window to the graveyard.
    ForgetInstance();
}

void WindowBase::InitLanguageEverywhere() {
    // A copy: a window's texts may build or close another.
    const std::vector<WindowBase*> open = Registry();
    for (WindowBase* w : open) {
        if (std::find(Registry().begin(), Registry().end(), w) != Registry().end()) {
            w->InitLanguage();
        }
    }
    // The strips of the ad network stay on screen across windows; they change with them.
    sdk::AdNetwork::LanguageChanged();
}

const std::vector<WindowBase*>& WindowBase::OpenWindows() {
    return Registry();
}

WindowBase* WindowBase::OpenWindow(const std::string& wndName) {
    for (WindowBase* window : Registry()) {
        if (window->wndName() == wndName) {
            return window;
        }
    }
    return nullptr;
}

void WindowBase::SetSoundPlayer(std::function<void(const std::string&)> player) {
    SoundPlayer() = std::move(player);
}

void WindowBase::PlaySound(const std::string& name) {
    if (SoundPlayer()) {
        SoundPlayer()(name);
    } else {
        SoundManager::PlayClip(name, 1);
    }
}

void WindowBase::Bury(WindowBase* window) {
    Graveyard().emplace_back(window);
    if (ui::GRoot::HasInstance()) {
        ui::GRoot::inst().timers().CallLaterUnbound(0, [] { CollectClosed(); });
    }
}

void WindowBase::CollectClosed() {
    // Destroying a window may close another; take the list first.
    auto closed = std::move(Graveyard());
    Graveyard().clear();
    closed.clear();
}
