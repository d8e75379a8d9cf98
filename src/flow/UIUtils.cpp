#include "flow/UIUtils.h"

#include <cstdint>

#include "flow/PooledEffects.h"
#include "foundation/AccessOptions.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/PoolsMgr.h"
#include "foundation/SoundManager.h"
#include "platform/engine/StaticReset.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "platform/ui/Timers.h"
#include "platform/ui/UIPackage.h"
#include "services/AppParam.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values,
                                        [] { CoinFlight::Get() = {}; });

constexpr float kLandedSeconds = 0.6f;

void Touchdown(const std::function<void()>& act) {
    ui::GRoot::inst().touchable(true);
    if (act) {
        act();
    }
    // A coin display a dialog covers shows for the flight, and the new sum a moment longer.
    ui::GRoot::inst().timers().CallLaterUnbound(kLandedSeconds, [] {
        if (const auto& cover = CoinFlight::Get().cover) {
            cover();
        }
    });
    SoundManager::PlayClip("获得金币", 1);
}

// The coins land once what was committed before their flight is on disk: a game that dies
// after the player saw them keeps them. The flight gives the disk most of a second, so the
// wait here is almost always over before it begins.
void Land(std::function<void()> act, std::uint64_t ticket) {
    if (PlayerPrefsMgr::LandingReady(ticket)) {
        Touchdown(act);
        return;
    }
    ui::GRoot::inst().timers().CallLaterUnbound(
        0.0f, [act = std::move(act), ticket]() mutable { Land(std::move(act), ticket); });
}

}  // namespace

CoinFlight& CoinFlight::Get() {
    static CoinFlight flight;
    return flight;
}

void UIUtils::ShowCoin(std::function<void()> act, ui::Vec2 startPos, ui::GComponent* Wnd,
                       const std::string& iconName) {
    ui::Vec2 end = startPos;
    const CoinFlight& flight = CoinFlight::Get();
    for (const CoinFlight::Target* target : {&flight.themes, &flight.board, &flight.home}) {
        if (*target) {
            if (const std::optional<ui::Vec2> at = (*target)(Wnd)) {
                end = *at;
                break;
            }
        }
    }
    ShowCoin(std::move(act), startPos, end, Wnd, iconName);
}

void UIUtils::ShowCoin(std::function<void()> act, ui::Vec2 startPos, ui::Vec2 endPos,
                       ui::GComponent* Wnd, const std::string& iconName) {
    ui::GRoot& root = ui::GRoot::inst();
    root.touchable(false);
    const std::uint64_t ticket = PlayerPrefsMgr::LastTicket();
    if (Wnd == nullptr || Wnd->isDisposed()) {
        Land(std::move(act), ticket);
        return;
    }
    auto made = ui::UIPackage::CreateObjectAs<ui::GComponent>("Game", "flycom");
    if (!made) {
        Land(std::move(act), ticket);
        return;
    }
    ui::GComponent* coin = static_cast<ui::GComponent*>(Wnd->AddChild(std::move(made)));
    // Reduced motion: the coin jumps to the display and lands when its flight would have.
    const bool still = access_options::ReducedMotion();
    if (still) {
        startPos = endPos;
    } else if (auto* spark = static_cast<FlyEffect*>(PoolsMgr::Get(PoolType::FlyEffect))) {
        // The sparkle rides inside the coin and goes with it.
        spark->SetValue({coin->width() * 0.5f, coin->height() * 0.5f}, coin, 5, 5);
    }
    if (!iconName.empty()) {
        if (ui::GObject* icon = coin->FindChild("icon")) {
            icon->icon("ui://Game/" + iconName);
        }
    }
    coin->SetXY(startPos.x, startPos.y);
    coin->SetRenderLayerDeep(AppParam::CoinTopLayer);
    // The coins land on the display they count up, also one a dialog covers.
    if (const auto& reveal = CoinFlight::Get().reveal) {
        reveal();
    }
    // If the window goes during the flight, the payment still happens.
    auto landed = std::make_shared<bool>(false);
    coin->OnDisposed([act, landed, ticket] {
        if (!*landed) {
            *landed = true;
            Land(act, ticket);
        }
    });
    coin->TweenMove(endPos, kFlightSeconds)
        .OnComplete([coin, act = std::move(act), landed, ticket] {
            *landed = true;
            coin->Dispose();
            Land(act, ticket);
        });
}
