/*
 * Shows banner strips and at most one full-screen overlay as components on the toolkit's root.
 * Both come from Build, which also sets their language, and both are kept as a raw pointer with a
 * token, so a component that is already gone reads as null. OpenOverlay must run before
 * UpdateOverlay, which works from the kind, length and bar width stored there. The close button
 * only tells the network; taking the overlay down is left to CloseOverlay.
 */
#include "platform/sdk/AdViews.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"

namespace sdk {

ToolkitAdPresenter::ToolkitAdPresenter(ui::GRoot& root, std::string package,
                                       std::function<std::string()> language)
    : root_(root), package_(std::move(package)), language_(std::move(language)) {}

ToolkitAdPresenter::~ToolkitAdPresenter() {
    // Without a root there is nothing left to dispose on, and root_ must not be touched.
    if (!ui::GRoot::HasInstance()) {
        return;
    }
    for (auto& [view, held] : banners_) {
        Drop(held);
    }
    Drop(overlay_);
}

ToolkitAdPresenter::Held ToolkitAdPresenter::Build(const char* component, const char* name,
                                                   int layer) {
    if (ui::UIPackage::GetByName(package_) == nullptr) {
        // The package comes with the interface; an ad shown before it is seen by nobody.
        return {};
    }
    auto object = ui::UIPackage::CreateObjectAs<ui::GComponent>(package_, component);
    if (!object) {
        return {};
    }
    object->name(name);
    // From here the presenter holds no ownership, only this pointer and the token that tells
    // whether it is still valid.
    auto* raw = static_cast<ui::GComponent*>(root_.AddChild(std::move(object)));
    raw->SetRenderLayerDeep(layer);
    ApplyLanguage(raw);
    return {raw, raw->token()};
}

void ToolkitAdPresenter::Drop(Held& held) {
    if (ui::GComponent* c = held.get()) {
        c->Dispose();
    }
    held = {};
}

// A null component is accepted, so callers can pass Held::get() unchecked. A language without a
// page leaves the current page selected.
void ToolkitAdPresenter::ApplyLanguage(ui::GComponent* component) const {
    if (component == nullptr || !language_) {
        return;
    }
    if (ui::Controller* c = component->GetController("language")) {
        const std::string lang = language_();
        if (c->HasPage(lang)) {
            c->selectedPage(lang);
        }
    }
}

void ToolkitAdPresenter::Banners(const std::vector<std::pair<const BannerView*, AdRect>>& banners) {
    if (!ui::GRoot::HasInstance()) {
        return;
    }
    const float scale = root_.contentScaleFactor() > 0 ? root_.contentScaleFactor() : 1.f;
    std::map<const BannerView*, Held> kept;
    for (const auto& [view, rect] : banners) {
        Held held;
        // A strip that is still alive is reused and taken out of banners_, so what remains there
        // after the loop is no longer shown. An empty entry is built again on each call.
        if (auto it = banners_.find(view); it != banners_.end() && it->second.get() != nullptr) {
            held = it->second;
            banners_.erase(it);
        } else {
            // 300x250 gives 500 > 300 and is big; 360x50 gives 100 > 360 and is a strip.
            const bool big = view->size().height * 2 > view->size().width;
            held = Build(big ? "AdBannerBig" : "AdBanner", big ? "AdBannerBig" : "AdBanner",
                         kBannerLayer);
        }
        if (ui::GComponent* c = held.get()) {
            // The design is drawn at the strip's width; the height follows the same scale.
            const float sx = rect.width / scale / c->width();
            // The rectangle is in screen pixels, the root in its own units. A 1080 pixel strip at
            // content scale 2 is 540 units; over a design 360 wide that is a scale of 1.5.
            c->SetScale(sx, sx);
            c->SetXY(rect.x / scale, rect.y / scale);
        }
        kept.emplace(view, held);
    }
    for (auto& [view, held] : banners_) {
        Drop(held);
    }
    banners_ = std::move(kept);
}

void ToolkitAdPresenter::OpenOverlay(AdKind kind, const std::string& /*unitId*/, float seconds) {
    Drop(overlay_);
    overlayKind_ = kind;
    length_ = seconds;
    const bool video = kind == AdKind::Rewarded;
    overlay_ = Build(video ? "AdVideo" : "AdInterstitial", kOverlayName, kOverlayLayer);
    ui::GComponent* c = overlay_.get();
    if (c == nullptr) {
        return;
    }
    // Placed as a window is: its middle at the middle of the screen.
    c->SetXY(root_.width() / 2, root_.height() / 2);
    ui::OnClick(ui::Get<ui::GButton>(c, "closeBtn"), [] { AdNetwork::CloseShowing(); });
    // The bar grows over its track, which gives the full width.
    if (auto* track = ui::Find<ui::GObject>(c, "track")) {
        barWidth_ = track->width();
    }
}

void ToolkitAdPresenter::UpdateOverlay(float remaining, bool done) {
    ui::GComponent* c = overlay_.get();
    if (c == nullptr) {
        return;
    }
    const bool video = overlayKind_ == AdKind::Rewarded;
    if (ui::GObject* text = ui::Get<ui::GTextField>(c, "countdown")) {
        // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time is up.
        text->text(std::to_string(static_cast<int>(std::ceil(remaining))));
    }
    if (ui::Controller* state = ui::GetController(c, "state")) {
        // Chosen by index because the two overlays name their pages differently.
        state->selectedIndex(done ? 1 : 0);
    }
    if (video && length_ > 0) {
        if (auto* bar = ui::Find<ui::GObject>(c, "bar")) {
            // With 7.5 of 30 seconds left and a track 400 wide, the bar is 400 * 0.75 = 300.
            bar->SetSize(barWidth_ * (1 - remaining / length_), bar->height());
        }
    }
}

void ToolkitAdPresenter::CloseOverlay() {
    Drop(overlay_);
}

void ToolkitAdPresenter::LanguageChanged() {
    for (const auto& [view, held] : banners_) {
        ApplyLanguage(held.get());
    }
    ApplyLanguage(overlay_.get());
}

ui::GComponent* ToolkitAdPresenter::overlay() const {
    return overlay_.get();
}

}  // namespace sdk
