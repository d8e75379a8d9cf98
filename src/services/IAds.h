#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/AdNetwork.h"

// The state of one ad slot.
enum class ADS_STATUS { NONE = 0, LOAD = 1, DONE = 2, SHOW = 3 };
const char* StatusName(ADS_STATUS status);

// One ad slot: its unit identifiers, tried in order after a failed load, and the retry machine
// that starts an automatic load whenever the slot is idle and its countdown has run out. The
// SDK's events only record state here; TeskUtilsAds turns it into callbacks.
class IAds {
  public:
    explicit IAds(std::vector<std::string> ids) : _IDs(std::move(ids)) {}
    virtual ~IAds() = default;
    IAds(const IAds&) = delete;
    IAds& operator=(const IAds&) = delete;

    static constexpr float kRefashTime = 15;
    virtual float RefashTime() const { return kRefashTime; }
    virtual void BeginLoad(bool onlyLoad) = 0;
    virtual void Destroy() = 0;
    // The per-frame step of the retry machine, with the frame's duration in seconds; true once
    // after the slot reached SHOW.
    virtual bool Update(float deltaTime);
    virtual void Hide() {}
    virtual void Show() {}

    static sdk::AdRequest CreateAdRequest();

    std::vector<std::string> _IDs;
    int _IdIndex = 0;
    ADS_STATUS _Status = ADS_STATUS::NONE;
    float _LastTime = 0;
    bool _NeedOpen = false;

  protected:
    // The identifier being loaded; false (with one log line) when the list has none at that index.
    bool CurrentId(std::string& id) const;
    // After a failed load: moves on to the next identifier; false when the list is used up.
    bool NextId() {
        ++_IdIndex;
        return _IdIndex < static_cast<int>(_IDs.size());
    }
};

class BannerAds : public IAds {
  public:
    BannerAds(std::vector<std::string> ids, sdk::AdPosition pos, sdk::AdSize size)
        : IAds(std::move(ids)), _Pos(pos), _AdSize(size) {}

    void BeginLoad(bool onlyLoad) override;
    void Destroy() override;
    void Hide() override;
    void Show() override;

    std::unique_ptr<sdk::BannerView> _BannerView;
    sdk::AdPosition _Pos;
    sdk::AdSize _AdSize;

  private:
    void Load();
};

// Holds a full-screen ad that shows until it closes, even while the slot loads the next one.
class FullScreenSlot : public IAds {
  public:
    using IAds::IAds;
    // Starts from the first identifier when the slot is idle.
    void BeginLoad(bool onlyLoad) override;
    void Destroy() override;

    // A video closed before it paid, or an ad that failed to show: reported once (the caller
    // hears false instead of nothing).
    bool TakeUnanswered();

  protected:
    virtual void Load() = 0;
    template <class Ad>
    Ad* NewAd(std::unique_ptr<Ad>& current, const std::string& id);
    void Opened(sdk::AdBase* ad);
    void Closed(const sdk::AdBase* ad);
    // A load failed: the next identifier is tried, or the slot goes idle when none is left.
    void LoadFailed();

    bool _Unanswered = false;
    bool _Rewarded = false;
    // The ad on screen when the slot has moved on to load another.
    std::unique_ptr<sdk::AdBase> _Playing;
    sdk::AdBase* _Opened = nullptr;
};

class InterstitialAds : public FullScreenSlot {
  public:
    using FullScreenSlot::FullScreenSlot;
    bool IsLoaded() const { return _Interstitial && _Interstitial->IsLoaded(); }
    void ShowAd();

    std::unique_ptr<sdk::InterstitialAd> _Interstitial;

  private:
    void Load() override;
};

class VideoAds : public FullScreenSlot {
  public:
    static constexpr float kVideoRefashTime = 20;
    using FullScreenSlot::FullScreenSlot;
    float RefashTime() const override { return kVideoRefashTime; }
    void Show() override;

    std::unique_ptr<sdk::RewardedAd> _RewardedAd;
    bool _CanLookVideo = false;

  private:
    void Load() override;
};

// The wrappers the manager holds, one slot each.
class BannerMgr {
  public:
    BannerMgr(sdk::AdPosition pos, sdk::AdSize size, std::vector<std::string> ids)
        : slot_(std::move(ids), pos, size) {}
    void Update(float deltaTime) { slot_.Update(deltaTime); }
    void HideAds() { slot_.Hide(); }
    void BeginLoad() { slot_.BeginLoad(false); }
    const BannerAds& slot() const { return slot_; }

  private:
    BannerAds slot_;
};

class InterstitialMgr {
  public:
    explicit InterstitialMgr(std::vector<std::string> ids) : slot_(std::move(ids)) {}
    bool Update(float deltaTime) { return slot_.Update(deltaTime); }
    bool IsLoaded() const { return slot_.IsLoaded(); }
    void Show() {
        if (IsLoaded()) {
            slot_.ShowAd();
        }
    }
    bool TakeUnanswered() { return slot_.TakeUnanswered(); }
    const InterstitialAds& slot() const { return slot_; }

  private:
    InterstitialAds slot_;
};

class VideoMgr {
  public:
    explicit VideoMgr(std::vector<std::string> ids) : slot_(std::move(ids)) {}
    bool Update(float deltaTime) { return slot_.Update(deltaTime); }
    bool _CanLookVideo() const { return slot_._CanLookVideo; }
    bool IsLoaded() const { return slot_._CanLookVideo; }
    void Show() {
        if (slot_._CanLookVideo) {
            slot_.Show();
        }
    }
    bool TakeUnanswered() { return slot_.TakeUnanswered(); }
    const VideoAds& slot() const { return slot_; }

  private:
    VideoAds slot_;
};
