#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/WalletPorts.h"
#include "flow/UI.h"
#include "platform/ui/Lifetime.h"
#include "platform/ui/Types.h"

namespace Tesk::Time {
class TimeEvent;
}

namespace ui {
class EventContext;
class GButton;
class GComponent;
class GObject;
class Transition;
}  // namespace ui

// What every window has, whatever its type: the root component built from the package, the
// standard close controls, the two pairs of opening and closing animations, the coin display and
// the language page. UIBase<T> below adds the one instance per window type.
//
// A window is built in two steps, so that the steps of the base already reach the overrides of
// the window being built: the object is constructed first (constructors only store what they are
// given), then Build() runs the base's steps (Init with InitLanguage, ShowOk and PreMove, the
// close controls, the animations) and finally the window's own Construct(). Instance() and
// Create() do both; nothing else constructs a window.
class WindowBase : public UI, public ICoinDisplay {
  public:
    ~WindowBase() override;
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    // The component name the window is built from ("MainWnd").
    const std::string& wndName() const { return wndName_; }
    bool Visible() const;
    // The closing animation is running: the window still exists and the root takes no touches.
    bool closing() const { return closing_; }

    void ShowEffect();
    void InitCoin();
    // Where flying coins land: the middle of the coin display's icon, in screen coordinates.
    // Leaves `at` as it was when the window has no coin display.
    void CoinIconMiddle(ui::Vec2& at) const;
    void UpdateCoin(int num);

    virtual std::string PkgName() const { return "Game"; }
    virtual void ClosePanel();
    virtual void OnTip() {}
    virtual void ShowOk() {}
    virtual void InitLanguage();
    // A window shown above the board holds the keys, unless it is a passing notice (the toast)
    // that the player plays on under.
    virtual bool HoldsKeys() const { return true; }
    // A window that moves through its own keys (the board's cursor); the others' keys move the
    // focus between their buttons (see WindowFocus.h).
    virtual bool MovesItsOwnFocus() const { return false; }
    // What Speech says as the window opens: its title by default (narration::TitleWords).
    virtual std::string SpokenTitle() const;
    // The button the menu key (P, a controller's Start) taps in this window; none by default.
    virtual ui::GButton* MenuButton() const { return nullptr; }
    void SetGlobalData(int coin_num, int star_num) override;
    // Plays "通用按钮", then closes.
    virtual void Close();
    void Hide() override;
    void Show() override;
    // The signature of the timer manager's callbacks; the base registers nothing.
    virtual void Update(int t1, float t2);

    // The windows that exist now, in the order they were built.
    static const std::vector<WindowBase*>& OpenWindows();
    // The first of them built from that component, or none: how a window reaches a window of a
    // module above it (the board screen, the result window).
    static WindowBase* OpenWindow(const std::string& wndName);
    // Every open window, and the ads on screen, apply the current language again (after the
    // player chose one).
    static void InitLanguageEverywhere();
    // A notch moves the coin displays down, drawn above every window, while a dialog that would
    // meet the banner is lifted back: a coin display a shown dialog overlaps is hidden until that
    // dialog has gone. Run whenever a window opens, shows, hides or goes, and when coins land.
    static void CoverCoinDisplays();
    // Shows the hidden coin displays while coins fly to them (until CoverCoinDisplays).
    static void RevealCoinDisplays();
    // Where the framework's sounds go ("通用按钮", "界面弹出"); the sound table by default.
    static void SetSoundPlayer(std::function<void(const std::string&)> player);
    static void PlaySound(const std::string& name);
    // Destroys windows that finished closing. They are kept until the frame after, so that the
    // code that closed one may still return through it.
    static void CollectClosed();

    // The designed names the framework looks for.
    static constexpr const char* kButtonSound = "通用按钮";
    static constexpr const char* kOpenSound = "界面弹出";
    static constexpr float kCloseButtonDelay = 0.3f;

    ui::GObject* close_panel = nullptr;
    ui::GButton* close_btn = nullptr;
    ui::GComponent* Wnd = nullptr;
    // Empty until InitEffect ran; an entry is null when the design lacks that animation.
    std::vector<ui::Transition*> show_act;
    std::vector<ui::Transition*> close_act;
    int ran = 0;
    ui::GButton* _CoinBtn = nullptr;

  protected:
    explicit WindowBase(std::string wndName);

    // The window's own construction, after the base's steps.
    virtual void Construct() {}
    virtual bool _IsBatching() const { return true; }
    virtual void PreMove() {}
    virtual void ShowSound();
    virtual void InitEffect();
    // context: the click that asked for it, or none.
    virtual void close(ui::EventContext* context);

    void Build();
    void Init(const std::string& wndName);
    // Keeps a window whose component has gone until CollectClosed.
    static void Bury(WindowBase* window);
    // Ties callbacks to the window's C++ life (timers, handlers on objects outside the window).
    const ui::Lifetime& life() const { return life_; }
    // Registers Update with the timer manager every intervalMs ms while the window is open (the
    // timer manager calls it with t1 = 0 and t2 = its time in ms). It stops by itself when the
    // window closes; a close override may Destroy the returned event sooner.
    std::shared_ptr<Tesk::Time::TimeEvent> AddUpdateTimer(int intervalMs);

  private:
    // Called once the root component has gone: drop the registration of the one instance.
    virtual void ForgetInstance() = 0;
    void OnWndGone();
    void Release();
    void LockTouches(bool lock);
    // Speech: the window's title, as it opens.
    void SayTitleSoon();

    std::string wndName_;
    int wndGoneHandle_ = 0;
    bool closing_ = false;
    bool lockHeld_ = false;
    bool coinRegistered_ = false;
    // The coin display is hidden under a dialog that lies over it.
    bool coinCovered_ = false;
    // A dialog's screen::Footprint where its opening animation leaves it.
    ui::Rect footprint_;
    ui::Lifetime life_;
};

// One lazily built window of type T: T derives from UIBase<T>, has a parameterless constructor
// (that passes its component name on), and does its own construction in Construct().
template <class T>
class UIBase : public WindowBase {
  public:
    // The one instance, built (and shown) when there is none.
    static T& Instance() {
        if (msInstance != nullptr) {
            return *msInstance;
        }
        // Registered before it is built: code run while building may already ask for it. One
        // that cannot be built is forgotten at once and kept only until the next frame.
        T* window = new T();
        msInstance = window;
        window->Build();
        return *window;
    }
    static bool Exist() { return msInstance != nullptr; }
    // The instance if there is one, without building it.
    static T* Current() { return msInstance; }

    // A window of this type that is not the registered instance: its caller owns it (the toast
    // that keeps its own instance, the gift window its controller holds).
    static std::unique_ptr<T> Create() {
        std::unique_ptr<T> window(new T());
        window->Build();
        return window;
    }

  protected:
    using WindowBase::WindowBase;

  private:
    void ForgetInstance() override {
        if (msInstance == this) {
            msInstance = nullptr;
            Bury(this);
        }
    }

    static inline T* msInstance = nullptr;
};
