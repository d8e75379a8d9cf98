/*
 * Lets a script ask for ads, inspect them and close the full-screen one. ad_request passes a
 * request to TeskUtilsAds, and the answers to video and interstitial requests gather in a list
 * that "ads" prints along with the slots, the visible banners and the overlay. ad_finish and
 * ad_close both end in Closed, which closes the ad, by a tap on its button where one is visible,
 * and reports what was showing. A running number ties an answer to its request, because the two
 * commands share nothing else about it.
 */
#include <cmath>
#include <memory>

#include "app/AppShell.h"
#include "app/automation/Commands.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AdViews.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/WindowKit.h"
#include "services/TeskUtilsAds.h"

namespace automation {

namespace {

// Builds the fields that the banner, video and interstitial slots have in common; the functions
// below add their own. The wait is cut off at zero, so a _LastTime of -2.5 is reported as 0 and
// 3.5 as it is.
nlohmann::json SlotState(const IAds& slot) {
    return {{"status", StatusName(slot._Status)},
            {"ids", slot._IDs},
            {"index", slot._IdIndex},
            // Seconds until the slot may start its next automatic load.
            {"next_try", std::max(0.f, slot._LastTime)}};
}

// A null manager gives JSON null instead of an error. That differs from a manager whose slot has
// no view yet: there the object is filled in, with "unit" null and "on_screen" false.
nlohmann::json Banner(const BannerMgr* mgr) {
    if (mgr == nullptr) {
        return nullptr;
    }
    const BannerAds& s = mgr->slot();
    nlohmann::json j = SlotState(s);
    j["need_open"] = s._NeedOpen;
    j["unit"] = s._BannerView ? nlohmann::json(s._BannerView->unitId()) : nlohmann::json();
    j["on_screen"] = s._BannerView && s._BannerView->onScreen();
    return j;
}

nlohmann::json Video(const VideoMgr* mgr) {
    if (mgr == nullptr) {
        return nullptr;
    }
    const VideoAds& s = mgr->slot();
    nlohmann::json j = SlotState(s);
    j["unit"] = s._RewardedAd ? nlohmann::json(s._RewardedAd->unitId()) : nlohmann::json();
    // This is the slot's own flag; "video_ready" in the "ads" answer comes from
    // TeskUtilsAds::CanLookVideo instead.
    j["can_look"] = s._CanLookVideo;
    return j;
}

nlohmann::json Interstitial(const InterstitialMgr* mgr) {
    if (mgr == nullptr) {
        return nullptr;
    }
    const InterstitialAds& s = mgr->slot();
    nlohmann::json j = SlotState(s);
    j["unit"] = s._Interstitial ? nlohmann::json(s._Interstitial->unitId()) : nlohmann::json();
    j["loaded"] = s.IsLoaded();
    return j;
}

nlohmann::json Overlay() {
    const auto& showing = sdk::AdNetwork::showing();
    if (!showing) {
        return nullptr;
    }
    // The cast gives null for a presenter of another class. The kind and the timing come from the
    // network and are still reported then; only "path" turns null.
    const auto* presenter =
        dynamic_cast<const sdk::ToolkitAdPresenter*>(sdk::AdNetwork::presenter());
    return {{"kind", sdk::KindName(showing->kind)},
            {"unit", showing->unitId},
            {"seconds", showing->length},
            {"seconds_left", showing->remaining},
            {"done", showing->ended},
            {"rewarded", showing->rewarded},
            {"path", presenter != nullptr && presenter->overlay() != nullptr
                         ? nlohmann::json(sdk::ToolkitAdPresenter::kOverlayName)
                         : nlohmann::json()}};
}

// Closes the overlay the way a viewer does: a tap on its close button, when it is drawn.
bool CloseAsViewer(AppShell& shell) {
    const auto* presenter =
        dynamic_cast<const sdk::ToolkitAdPresenter*>(sdk::AdNetwork::presenter());
    ui::GComponent* overlay = presenter != nullptr ? presenter->overlay() : nullptr;
    auto* close = ui::Find<ui::GObject>(overlay, "closeBtn");
    // With no visible button there is nothing to tap, so the network is told to close the ad
    // directly and its answer is the result.
    if (close == nullptr || !close->onStageVisible()) {
        return sdk::AdNetwork::CloseShowing();
    }
    // The tap goes to the button's centre in global coordinates; for a button of 40 by 40 that
    // starts from the local point (20, 20).
    const ui::Vec2 at = close->LocalToGlobal({close->width() * 0.5f, close->height() * 0.5f});
    shell.Tap(0, at);
    // Success means that the ad is gone, not merely that a tap was sent: a tap caught by something
    // on top leaves the ad showing and gives false.
    return !sdk::AdNetwork::showing().has_value();
}

// `was` is a copy because the callers pass the network's current showing, which closing empties,
// while the answer still needs its kind and unit. "rewarded" is therefore the flag as it stood
// before the close.
nlohmann::json Closed(AppShell& shell, sdk::AdNetwork::Showing was, std::int64_t watchedMs) {
    if (!CloseAsViewer(shell)) {
        throw CommandError("the " + std::string(sdk::KindName(was.kind)) +
                           " did not close (something covers its close button)");
    }
    // One frame, so that the manager's report has reached the caller.
    shell.Advance(16, 16);
    return {{"kind", sdk::KindName(was.kind)},
            {"unit", was.unitId},
            {"rewarded", was.rewarded},
            {"watched_ms", watchedMs}};
}

}  // namespace

void RegisterAdsCommands(ScriptRunner& runner, AppShell& shell) {
    // The answers the manager gave to the script's own requests, in the order they came.
    auto reports = std::make_shared<nlohmann::json>(nlohmann::json::array());
    // Held by shared pointers, the list and the counter outlive this function inside the
    // registered commands, and the list also inside report callbacks that have yet to run.
    auto requests = std::make_shared<int>(0);

    runner.Register(
        "ad_request",
        [reports, requests](const nlohmann::json& c) -> nlohmann::json {
            const std::string kind = StringArg(c, "kind", "");
            // Counted before the kind is checked, so a refused kind uses up a number as well:
            // after one bad request the next gets 2.
            const int n = ++*requests;
            // The number and kind are captured by value, so the callback stays valid after the
            // command has returned. The banner kinds take no callback: they get a number but no
            // entry in "reports".
            auto report = [reports, n, kind](bool ok) {
                reports->push_back({{"request", n}, {"kind", kind}, {"result", ok}});
            };
            if (kind == "video") {
                TeskUtilsAds::OnShowVideo(report);
            } else if (kind == "interstitial") {
                TeskUtilsAds::OnShowInterstitial(report);
            } else if (kind == "banner_bottom") {
                TeskUtilsAds::OnShowBannerBtm();
            } else if (kind == "banner_bottom_hide") {
                TeskUtilsAds::BtmBannerDestory();
            } else if (kind == "banner_big") {
                TeskUtilsAds::OnShowBigBanner();
            } else if (kind == "banner_big_hide") {
                TeskUtilsAds::BigBannerDestory();
            } else {
                throw CommandError(
                    "\"kind\" must be video, interstitial, banner_bottom, banner_bottom_hide, "
                    "banner_big or banner_big_hide, not \"" +
                    kind + "\"");
            }
            return {{"request", n}};
        },
        "{\"kind\":\"video\"} asks the advertising manager as a window does (video, interstitial, "
        "banner_bottom[_hide], banner_big[_hide]); ads lists the answers");

    runner.Register(
        "ads",
        [reports](const nlohmann::json&) -> nlohmann::json {
            const TeskUtilsAds* m = TeskUtilsAds::inst();
            nlohmann::json banners = nlohmann::json::array();
            const float scale = ui::GRoot::inst().contentScaleFactor();
            // Banner rectangles are divided by the root's content scale factor: with a factor of
            // 2, one at x 40 and 640 wide is listed at 20 and 320 wide.
            for (const auto& [view, r] : sdk::AdNetwork::VisibleBanners()) {
                banners.push_back(
                    {{"unit", view->unitId()},
                     {"position", sdk::PositionName(view->position())},
                     {"global", {r.x / scale, r.y / scale, r.width / scale, r.height / scale}}});
            }
            nlohmann::json answer = {{"overlay", Overlay()},
                                     {"banners", std::move(banners)},
                                     {"video_ready", TeskUtilsAds::CanLookVideo()},
                                     {"sdk_started", sdk::MobileAds::initialized()},
                                     {"reports", *reports}};
            // Without a manager the answer stops at the general fields; the lines below read its
            // members and need it to exist.
            if (m == nullptr) {
                answer["manager"] = false;
                return answer;
            }
            answer["manager"] = true;
            answer["linked"] = m->isLinkAdsed;
            answer["consent"] = m->_IsChildAds;
            // Only whether a callback is held can be told, as a function has no JSON form.
            answer["callback_pending"] = static_cast<bool>(m->_CallBack);
            answer["slots"] = {{"banner_top", Banner(m->_TopAds.get())},
                               {"banner_bottom", Banner(m->_BtmAds.get())},
                               {"banner_big", Banner(m->_BigAds.get())},
                               {"video1", Video(m->_VideoAds1.get())},
                               {"video2", Video(m->_VideoAds2.get())},
                               {"interstitial", Interstitial(m->_InterAds.get())}};
            return answer;
        },
        "{} each ad slot's state, the banners on screen and the full-screen ad showing");

    runner.Register(
        "ad_finish",
        [&shell](const nlohmann::json&) -> nlohmann::json {
            const auto& showing = sdk::AdNetwork::showing();
            if (!showing) {
                throw CommandError("no ad is showing");
            }
            const sdk::AdNetwork::Showing start = *showing;
            // Watched in frames of 16 ms until the countdown has run out, then closed.
            const auto limit = static_cast<std::int64_t>(std::ceil(start.remaining * 1000)) + 1000;
            // With 5 s remaining the limit is 5000 + 1000 = 6000 ms, so the loop ends after at
            // most 376 frames (6016 ms) even if the countdown does not finish.
            std::int64_t watched = 0;
            while (!sdk::AdNetwork::ShowingDone() && watched <= limit) {
                shell.Advance(16, 16);
                watched += 16;
            }
            // Asked again because the frames just run may have ended the ad, and Closed is given
            // the dereferenced value.
            if (!sdk::AdNetwork::showing()) {
                throw CommandError("the ad closed while it was watched");
            }
            return Closed(shell, *sdk::AdNetwork::showing(), watched);
        },
        "{} watches the full-screen ad to the end of its countdown and closes it");

    runner.Register(
        "ad_close",
        [&shell](const nlohmann::json&) -> nlohmann::json {
            const auto& showing = sdk::AdNetwork::showing();
            if (!showing) {
                throw CommandError("no ad is showing");
            }
            // Only an unfinished interstitial is held back; a video goes on to Closed with time
            // still remaining. The wait is rounded up, so 2.3 s reads as 3 s.
            if (showing->kind == sdk::AdKind::Interstitial && !showing->ended) {
                throw CommandError("the interstitial cannot be closed for another " +
                                   std::to_string(static_cast<int>(std::ceil(showing->remaining))) +
                                   " s");
            }
            return Closed(shell, *showing, 0);
        },
        "{} closes the full-screen ad now, as a viewer would (a video closed early pays nothing)");
}

}  // namespace automation
