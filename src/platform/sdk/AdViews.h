#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/AdNetwork.h"

namespace ui {
class GComponent;
class GRoot;
}  // namespace ui

namespace sdk {

// Draws the local network's ads on the toolkit's root, above the game, from components of a
// designed package:
//   "AdBanner"       a strip (top or bottom), "AdBannerBig" the medium rectangle;
//   "AdVideo"        the rewarded video: text "countdown" (seconds left), graph "bar" (the
//                    video's progress over graph "track"), button "closeBtn", switch "state" (pages
//                    "playing" and "done");
//   "AdInterstitial" text "countdown", button "closeBtn", switch "state" ("wait", "closable").
// Each may have a switch "language" with a page per interface language. A component the package
// lacks is logged and the ad works on unseen.
class ToolkitAdPresenter : public AdPresenter {
  public:
    static constexpr int kBannerLayer = 12;
    static constexpr int kOverlayLayer = 14;
    // The names the overlays have on the root (automation paths start with them).
    static constexpr const char* kOverlayName = "AdOverlay";

    ToolkitAdPresenter(ui::GRoot& root, std::string package, std::function<std::string()> language);
    ~ToolkitAdPresenter() override;

    void Banners(const std::vector<std::pair<const BannerView*, AdRect>>& banners) override;
    void OpenOverlay(AdKind kind, const std::string& unitId, float seconds) override;
    void UpdateOverlay(float remaining, bool done) override;
    void CloseOverlay() override;
    // Strips stay on the root while they show, so each is switched to the new language.
    void LanguageChanged() override;

    ui::GComponent* overlay() const;

  private:
    struct Held {
        ui::GComponent* object = nullptr;
        std::weak_ptr<void> token;
        ui::GComponent* get() const { return token.expired() ? nullptr : object; }
    };
    Held Build(const char* component, const char* name, int layer);
    void Drop(Held& held);
    void ApplyLanguage(ui::GComponent* component) const;

    ui::GRoot& root_;
    std::string package_;
    std::function<std::string()> language_;
    std::map<const BannerView*, Held> banners_;
    Held overlay_;
    AdKind overlayKind_ = AdKind::Interstitial;
    float length_ = 0;
    float barWidth_ = 0;
};

}  // namespace sdk
