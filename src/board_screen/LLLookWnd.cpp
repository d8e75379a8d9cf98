/*
 * Turns the logic's list of tiles into buttons on screen and keeps the two in step. DrawBegin
 * takes a button for each tile, stores the tile's pointer in the button's data, places it through
 * BoardGeometry and starts an entry animation; later lookups go from button back to tile through
 * TileOf. Buttons are reused: they stand in _BoxComs while on the board and in _LastComs while
 * idle, and ResetBox takes them from the first to the second. Cell coordinates depend on the
 * measured tile size and the tutorial shift, so both must be set before positions are final.
 */
#include "board_screen/LLLookWnd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "board_screen/BoardCursor.h"
#include "board_screen/TilePictures.h"
#include "flow/GameCtrl.h"
#include "flow/PooledEffects.h"
#include "foundation/AccessOptions.h"
#include "foundation/LgeLib.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/Random.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookLogic.h"
#include "services/AppParam.h"
#include "windows/ScreenSpace.h"
#include "windows/WindowOpeners.h"

namespace {

// The root's touch handler that sends the tutorial's finger away.
constexpr const char* kGuideTouch = "YinDaoTouch";
// The short fade that stands for the tiles' entrance with reduced motion.
constexpr float kFadeSeconds = 0.3f;

}  // namespace

// The pointer form of any_cast gives null instead of throwing when the data is empty or of another
// type, so a parked button simply yields no tile.
LLLBox* LLLookWnd::TileOf(const ui::GButton* button) {
    if (button == nullptr) {
        return nullptr;
    }
    const auto* tile = std::any_cast<LLLBox*>(&button->data());
    return tile != nullptr ? *tile : nullptr;
}

LLLookWnd::LLLookWnd() : UIBase<LLLookWnd>("GameWnd") {}

// The handler sits on the root, not on this window, so it has to be taken off by hand. HasInstance
// is asked first because the root may already be gone at shutdown.
LLLookWnd::~LLLookWnd() {
    if (ui::GRoot::HasInstance()) {
        ui::GRoot::inst().onTouchBegin().Remove(kGuideTouch);
    }
}

void LLLookWnd::Construct() {
    yindao = ui::GetController(Wnd, "yindao");
    _LightBtn = ui::Bind<ui::GButton>(Wnd, "lightBtn", [] { PlaySound(kButtonSound); });
    _BgModel = ui::GetController(Wnd, "bgModel");
    HomeServices& services = HomeServices::Get();
    if (services.showBannerBottom) {
        services.showBannerBottom();
    }
    _LevelUp = ui::GetTransition(Wnd, "LevelUp");
    _DJSEff = ui::GetTransition(Wnd, "djs");
    _TipDesc = ui::Get<ui::GButton>(Wnd, "TipDesc");
    _YinDaoOverBtn = ui::Get<ui::GButton>(Wnd, "YinDaoOverBtn");
    // Skipping ends the tutorial at once, from any of its boards.
    _SKIPBtn = ui::Bind<ui::GButton>(Wnd, "SKIPBtn", [this] {
        PlaySound(kButtonSound);
        if (_Logic != nullptr && _Logic->isGuide) {
            _Logic->_Step = 4;
            YinDaoDispose();
        }
    });
    // Any touch counts, on this screen or on a window above it: it reaches the root last.
    ui::EventListener& touches = ui::GRoot::inst().onTouchBegin();
    // The root is shared and the handler is known by name, so an earlier registration is dropped
    // before the new one goes in; otherwise one touch could be answered twice.
    touches.Remove(kGuideTouch);
    touches.Add(kGuideTouch, life().Guard([this](ui::EventContext&) { GuideTouched(); }));

    _Root = ui::Get<ui::GComponent>(Wnd, "root");
    _Stars = ui::Get<ui::GComponent>(_Root, "stars");
    _Lines = ui::Get<ui::GComponent>(_Root, "lines");
    _Boxs = ui::Get<ui::GComponent>(_Root, "boxs");
    cursor_ = std::make_unique<BoardCursor>(*this);

    _Title = ui::Get<ui::GTextField>(Wnd, "title");
    _StarBtn = ui::Get<ui::GButton>(Wnd, "starBtn");

    _Bar = ui::Get<ui::GProgressBar>(Wnd, "bar");
    _BarDesc = ui::Get<ui::GTextField>(_Bar, "descLab");

    _PassBtn = ui::Bind<ui::GButton>(Wnd, "passBtn", [this] { OnPass(); });
    _RefashBtn = ui::Bind<ui::GButton>(Wnd, "refashBtn", [this] { OnRefash(); });
    _HaveRefashCtrl = ui::GetController(_RefashBtn, "have");
    _BomBtn = ui::Bind<ui::GButton>(Wnd, "bomBtn", [this] { OnBom(); });
    _HaveBomCtrl = ui::GetController(_BomBtn, "have");
    // Through the virtual operation, as every window's hint is reached.
    _TipBtn = ui::Bind<ui::GButton>(Wnd, "tipbtn", [this] { OnTip(); });
    _HaveTipCtrl = ui::GetController(_TipBtn, "have");
    _Pause = ui::Bind<ui::GButton>(Wnd, "pauseBtn", [this] { OnPause(); });
    ui::Bind<ui::GButton>(Wnd, "wenhaoBtn", [] {
        PlaySound(kButtonSound);
        WindowOpeners::Open("TipsWnd");
    });

    InitCoin();
    CoinIconMiddle(_CoinPos);
    SetRefashLab();
    SetBomLab();
    SetTipLab();
    if (_CoinBtn != nullptr) {
        _CoinBtn->SetRenderLayerDeep(AppParam::CoinTopLayer);
    }
    // The star target is measured after the fit, because shrinking _Root changes the local
    // coordinates of the star layer inside it.
    FitAboveBanner();
    InitStarPos();
}

// Finds the bottom edge of the lowest tool in root coordinates and compares it with the line the
// row must stay above. Missing tools are skipped; with none at all, lowest keeps its huge negative
// start and the lift comes out as 0.
void LLLookWnd::FitAboveBanner() {
    const ui::GRoot& root = ui::GRoot::inst();
    float lowest = std::numeric_limits<float>::lowest();
    // The tutorial's skip button takes the tool row's place while the tools are hidden.
    const std::array<ui::GButton*, 5> tools{_TipBtn, _RefashBtn, _BomBtn, _PassBtn, _SKIPBtn};
    for (const ui::GButton* tool : tools) {
        if (tool != nullptr) {
            lowest =
                std::max(lowest, root.GlobalToLocal(tool->LocalToGlobal({0, tool->height()})).y);
        }
    }
    const float band = root.height() - screen::kBannerBand - screen::kBannerGap;
    // The lift is the overlap, capped by the notch's shift. A row ending at 1200 with the line at
    // 1150 overlaps by 50; with a notch shift of 30 it rises by 30 only. The shift must not be
    // negative, since clamp needs its lower bound below or equal to its upper one.
    const float lift = std::clamp(lowest - band, 0.f, screen::NotchShift(root));
    if (lift <= 0) {
        return;
    }
    for (ui::GButton* tool : tools) {
        if (tool != nullptr) {
            tool->y(tool->y() - lift);
        }
    }
    // A panel 1000 high that gives up 50 gets a scale of 0.95. Requiring the height to exceed the
    // lift keeps the scale above zero.
    if (const ui::GObject* panel = ui::Find<ui::GObject>(Wnd, "boardPanel");
        panel != nullptr && panel->height() > lift) {
        boardScale_ = (panel->height() - lift) / panel->height();
    }
    ScaleBoard();
}

void LLLookWnd::ScaleBoard() {
    if (boardScale_ == 1.f) {
        return;
    }
    // The size gears keep a scale per size class, so it is set again after each change of class.
    for (ui::GObject* board :
         {ui::Find<ui::GObject>(Wnd, "boardPanel"), static_cast<ui::GObject*>(_Root)}) {
        if (board != nullptr) {
            // The pivot at the middle of the top edge keeps that edge in place, so all the room
            // won appears at the bottom, next to the tools.
            board->SetPivot(0.5f, 0.f);
            board->SetScale(boardScale_, boardScale_);
        }
    }
}

// Built anew on each call from the current fields. A position worked out earlier does not follow a
// later change of size, class or shift, which is why DrawBegin places the buttons again after
// centring.
BoardGeometry LLLookWnd::Geometry() const {
    BoardGeometry g;
    g.model = _Logic != nullptr ? _Logic->_ModelID : 0;
    g.single = _SingleSize;
    g.width = _Width;
    g.height = _Height;
    g.offsetX = guideShiftX_;
    g.offsetY = guideShiftY_;
    return g;
}

// Both shifts must be 0 on entry, as DrawBegin leaves them: GetX and GetY already include them, so
// an old shift would distort the new one. _SingleSize must be measured too. Outside the tutorial,
// or without tiles or panel, the shifts stay untouched.
void LLLookWnd::CentreGuideBoard(const std::vector<LLLBox*>& tiles) {
    const auto* panel = ui::Find<ui::GObject>(Wnd, "boardPanel");
    if (_Logic == nullptr || !_Logic->isGuide || tiles.empty() || panel == nullptr ||
        _Boxs == nullptr) {
        return;
    }
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::lowest();
    int bottom = std::numeric_limits<int>::lowest();
    for (const LLLBox* tile : tiles) {
        // One cell is added on each side so that links running round the outside are centred along
        // with the tiles.
        left = std::min(left, GetX(tile->X - 1));
        top = std::min(top, GetY(tile->Y - 1));
        right = std::max(right, GetX(tile->X + 1) + _SingleSize);
        bottom = std::max(bottom, GetY(tile->Y + 1) + _SingleSize);
    }
    // The free room starts at the panel's top or at the lowest bottom edge of the pieces above the
    // board, whichever is further down.
    float roomTop = panel->LocalToGlobal({0, 0}).y;
    const std::vector<const char*> above =
        _Logic->_Step >= 3 ? std::vector<const char*>{"TipDesc", "YinDaoOverBtn"}
                           : std::vector<const char*>{"TipDesc"};
    for (const char* name : above) {
        if (const auto* piece = ui::Find<ui::GObject>(Wnd, name)) {
            roomTop = std::max(roomTop, piece->LocalToGlobal({0, piece->height()}).y);
        }
    }
    const ui::Vec2 panelEnd = panel->LocalToGlobal({panel->width(), panel->height()});
    const ui::Vec2 panelStart = panel->LocalToGlobal({0, 0});
    // The middle is found in global coordinates and then converted, because the shift is applied
    // in the units of the tile layer, which may be scaled.
    const ui::Vec2 middle =
        _Boxs->GlobalToLocal({(panelStart.x + panelEnd.x) * 0.5f, (roomTop + panelEnd.y) * 0.5f});
    // With tiles and ring spanning 10 to 310, their middle is 160; if the room's middle is at 300,
    // the board moves right by 140.
    guideShiftX_ =
        static_cast<int>(std::lround(middle.x - static_cast<float>(left + right) * 0.5f));
    guideShiftY_ =
        static_cast<int>(std::lround(middle.y - static_cast<float>(top + bottom) * 0.5f));
}

// The parameter hides the window's own member of that name: the result is in the caller's
// coordinates, not the board's.
ui::Vec2 LLLookWnd::GoldPos(const ui::GObject* Wnd) {
    const ui::Vec2 local =
        Wnd != nullptr ? Wnd->GlobalToLocal(_CoinPos) : ui::GRoot::inst().GlobalToLocal(_CoinPos);
    return local;
}

void LLLookWnd::InitStarPos() {
    if (_StarBtn == nullptr || _Root == nullptr) {
        return;
    }
    _StarIcon = ui::Get<ui::GObject>(_StarBtn, "icon");
    if (_StarIcon != nullptr) {
        const ui::Vec2 global = _StarBtn->LocalToGlobal(_StarIcon->xy());
        // Stars are placed by their centre: aim at the icon's centre.
        _StarPos = _Stars != nullptr ? _Stars->GlobalToLocal(global) : _Root->GlobalToLocal(global);
        // Half the icon's size is added after the conversion, so it counts in the star layer's
        // units.
        _StarPos = _StarPos + ui::Vec2(_StarIcon->width() * 0.5f, _StarIcon->height() * 0.5f);
    }
}

float LLLookWnd::WndX() const {
    return Wnd != nullptr ? Wnd->x() : 0;
}

float LLLookWnd::WndY() const {
    return Wnd != nullptr ? Wnd->y() : 0;
}

// The caption is rebuilt from the number BeginGame kept, so changing language in the middle of a
// level cannot change the level shown.
void LLLookWnd::InitLanguage() {
    UIBase<LLLookWnd>::InitLanguage();
    if (_Title != nullptr) {
        _Title->text(LgeLib::Lv[AppParam::Lge()] + std::to_string(titleLv_));
    }
    GuideLanguage();
}

void LLLookWnd::BeginGame() {
    titleLv_ = GameCtrl::inst().GetAllPassNum();
    if (_Title != nullptr) {
        _Title->text(LgeLib::Lv[AppParam::Lge()] + std::to_string(titleLv_));
    }
    if (_StarBtn != nullptr) {
        _StarBtn->title("0");
    }
    // Stars still flying from the level before count for that level only.
    ++playGen_;
    if (_Bar != nullptr) {
        _Bar->max(100);
        _Bar->value(100);
    }
}

// Idle buttons are reused, oldest first, before a new one is created. The tile layer owns what is
// created here; the lists hold plain pointers. The result is null when the package yields no
// button or the layer is missing, so callers must check it.
ui::GButton* LLLookWnd::GetBox() {
    if (!_LastComs.empty()) {
        ui::GButton* b = _LastComs.front();
        _LastComs.pop_front();
        return b;
    }
    auto made = ui::UIPackage::CreateObjectAs<ui::GButton>(PkgName(), "LLLBox");
    if (!made || _Boxs == nullptr) {
        return nullptr;
    }
    ++createdBoxes_;
    return static_cast<ui::GButton*>(_Boxs->AddChild(std::move(made)));
}

// Adds to _BoxComs without emptying it, so buttons of an earlier board must be reset first, as
// RestartDraw does. The buttons and _Logic keep pointers to what is passed in, so the tiles and
// the logic must outlive their time on screen.
void LLLookWnd::DrawBegin(std::vector<LLLBox*>& _Box, LLLookLogic& logic, int w, int h) {
    ResetLineTip();
    _A = nullptr;
    _B = nullptr;
    _BomData.reset();
    _Logic = &logic;
    _Width = w;
    _Height = h;
    guideShiftX_ = 0;
    guideShiftY_ = 0;
    if (_Boxs != nullptr) {
        _Boxs->onClick().Add("MinDisFind", [this](ui::EventContext& e) { MinDisFind(e); });
    }
    const int model = BoardGeometry::Clamp(logic._ModelID);
    if (ui::Controller* m = ui::GetController(Wnd, "Model")) {
        m->selectedIndex(model);
    }
    // Page 6 is kept once it is selected. From any other page the level's background is limited to
    // 0 to 5, so a level cannot switch to page 6 by itself.
    if (_BgModel != nullptr && _BgModel->selectedIndex() != 6) {
        _BgModel->selectedIndex(std::clamp(logic._BgID, 0, 5));
    }
    if (ui::Controller* m = ui::GetController(_Root, "Model")) {
        m->selectedIndex(model);
    }
    ScaleBoard();
    const int guide = logic.isGuide ? 1 : 0;
    if (yindao != nullptr && yindao->selectedIndex() != guide) {
        yindao->selectedIndex(guide);
        if (_CoinBtn != nullptr) {
            _CoinBtn->SetRenderLayerDeep(AppParam::CoinTopLayer);
        }
    }
    SetYinDaoTitle();
    // Measured again because the size class and tutorial pages chosen above can move the star
    // button or its layer.
    InitStarPos();

    bom_ = BomCountdown::Of(_Box);
    for (LLLBox* tile : _Box) {
        ui::GButton* button = GetBox();
        if (button == nullptr) {
            continue;
        }
        button->data(tile);
        button->onClick().Add("SelectBox", [this](ui::EventContext& e) { SelectBox(e); });
        button->selected(false);
        if (ui::Controller* size = button->GetController("size")) {
            size->selectedIndex(model);
        }
        // Read after the size page is chosen, since the page decides the width, and before SetXY,
        // since GetX and GetY build the pitch from it.
        _SingleSize = static_cast<int>(button->width());
        button->icon(PictureItem(*tile));
        button->SetPivot(0.5f, 0.5f, false);
        button->SetXY(static_cast<float>(GetX(tile->X)), static_cast<float>(GetY(tile->Y)));
        button->title("");
        _BoxComs.push_back(button);
        ui::Controller* bom = button->GetController("bomStatus");
        if (bom != nullptr) {
            bom->selectedIndex(tile->_BomTime > 0 ? 1 : 0);
        }
        // Other tiles with time on them still get the badge set above, but only the tile the
        // countdown follows gets a BomData.
        if (tile == bom_.Tile()) {
            _BomData = std::make_unique<BomData>(button, button->GetProgressBar("bar"));
            _BomData->ShowTimeLeft(tile->_BomTime, tile->_maxtime);
        }
    }
    _HelfSingleSize = _SingleSize / 2;
    CentreGuideBoard(_Box);
    if (guideShiftX_ != 0 || guideShiftY_ != 0) {
        // The first placement had no shift, because centring needs the tile size that only the
        // loop above measures. This second pass must come before the entry animation:
        // CenterShowStyle takes the present positions as its targets.
        for (ui::GButton* button : _BoxComs) {
            if (const LLLBox* tile = TileOf(button)) {
                button->SetXY(static_cast<float>(GetX(tile->X)), static_cast<float>(GetY(tile->Y)));
            }
        }
    }

    // Drawn even with reduced motion, so lastStyle_ is set for each board; the fade then replaces
    // the style's animation.
    lastStyle_ = DrawShowStyle(engine::Random::Cosmetic());
    if (access_options::ReducedMotion()) {
        FadeShowStyle();
    } else {
        switch (lastStyle_) {
            case 0:
                RandomShowStyle();
                break;
            case 1:
                RandomShowStyle2();
                break;
            default:
                CenterShowStyle();
                break;
        }
    }
    // The cursor comes back above the new tiles, on one of them.
    if (cursor_) {
        cursor_->OnBoardDrawn();
    }
}

int LLLookWnd::DrawShowStyle(engine::RandomGenerator& r) {
    // The upper end is excluded.
    return r.Range(0, 3);
}

// A first draw of 41 to 49 leads to a second draw for the angle; 40 or less ends here with no
// angle.
std::optional<int> LLLookWnd::DrawStartRotation(engine::RandomGenerator& r) {
    if (r.Range(0, 50) > 40) {
        return r.Range(-90, 90);
    }
    return std::nullopt;
}

void LLLookWnd::RandomShowStyle() {
    for (ui::GButton* b : _BoxComs) {
        const float d = engine::Random::Cosmetic().Range(0.3f, 1.0f);
        // Old tweens go first, or one still running would overwrite the start values set next.
        ui::GTween::Kill(b, true);
        b->alpha(0);
        b->SetScale(0, 0);
        b->TweenScale({1, 1}, d).SetDelay(0.1f);
        b->TweenFade(1, d).SetDelay(0.1f);
    }
}

// Rotation and growth share one duration and delay, so a turned tile straightens just as it
// reaches full size, at most 1.7 seconds after the start. Tiles without an angle keep the rotation
// of 0 that ResetBox left.
void LLLookWnd::RandomShowStyle2() {
    engine::RandomGenerator& r = engine::Random::Cosmetic();
    for (ui::GButton* b : _BoxComs) {
        const float d = r.Range(0.2f, 1.2f);
        const float delay = r.Range(0.2f, 0.5f);
        if (const std::optional<int> turned = DrawStartRotation(r)) {
            b->rotation(static_cast<float>(*turned));
            b->TweenRotate(0, d).SetEase(ui::EaseType::BackOut).SetDelay(delay);
        }
        b->SetScale(0, 0);
        b->TweenScale({1, 1}, d).SetEase(ui::EaseType::BackOut).SetDelay(delay);
    }
}

// Touches only alpha, relying on ParkBox and ResetBox to have left reused buttons at full scale
// and unturned.
void LLLookWnd::FadeShowStyle() {
    for (ui::GButton* b : _BoxComs) {
        ui::GTween::Kill(b, true);
        b->alpha(0);
        b->TweenFade(1, kFadeSeconds).SetDelay(0.1f);
    }
}

void LLLookWnd::CenterShowStyle() {
    if (_Root == nullptr) {
        return;
    }
    const ui::Vec2 c(_Root->width() * 0.5f, _Root->height() * 0.5f);
    for (ui::GButton* b : _BoxComs) {
        // The cell position is saved before the button is moved, as it is the tween's target. Half
        // the button's size is taken off the centre because xy is its top left corner.
        const ui::Vec2 p = b->xy();
        b->SetXY(c.x - b->width() * 0.5f, c.y - b->height() * 0.5f);
        b->TweenMove(p, 0.6f).SetDelay(0.2f);
    }
}

void LLLookWnd::RestartDraw(std::vector<LLLBox*>& box, LLLookLogic& logic, int maxWidth,
                            int maxHeight) {
    // Runs backwards because ResetBox erases the button from this same vector. Without the effect
    // each button is idle at once, so DrawBegin can take it again straight away.
    for (std::size_t i = _BoxComs.size(); i-- > 0;) {
        ResetBox(_BoxComs[i], false);
    }
    DrawBegin(box, logic, maxWidth, maxHeight);
}

void LLLookWnd::ParkBox(ui::GButton* button) {
    button->SetXY(kParked, kParked);
    button->SetScale(1, 1);
    // A button queued twice would be handed out for two tiles, and the second would take it from
    // the first.
    if (std::find(_LastComs.begin(), _LastComs.end(), button) == _LastComs.end()) {
        _LastComs.push_back(button);
    }
}

// The parameter hides the member _A, hence this-> where the selection is meant. The button leaves
// _BoxComs and loses its handlers and tile at once, so while it shrinks it can be neither found
// nor chosen.
void LLLookWnd::ResetBox(ui::GButton* _A, bool isEffect) {
    if (_A == nullptr) {
        return;
    }
    // Running tweens are stopped first, so that no earlier move or fade goes on changing a button
    // that is parked or already reused.
    ui::GTween::Kill(_A, false);
    _A->selected(false);
    // A tile taken away while selected (the bomb tool) is no longer the first choice.
    if (this->_A == _A) {
        this->_A = nullptr;
    }
    const auto it = std::find(_BoxComs.begin(), _BoxComs.end(), _A);
    if (it != _BoxComs.end()) {
        _BoxComs.erase(it);
    }
    _A->rotation(0);
    _A->alpha(1);
    _A->onClick().Clear();
    // The tile is the logic's: it has gone back to the pool (isEffect) or stays on the board.
    // A parked button names none.
    _A->data(std::any());
    if (ui::Controller* bom = _A->GetController("bomStatus")) {
        bom->selectedIndex(0);
    }
    if (isEffect) {
        // The button becomes idle only when the shrink ends, so GetBox cannot hand it out during
        // those 0.3 seconds.
        _A->TweenScale({0, 0}, 0.3f).SetEase(ui::EaseType::BackIn).OnComplete([this, _A] {
            ParkBox(_A);
        });
    } else {
        ParkBox(_A);
    }
}

// Expects the logic to have updated the tiles' X and Y already: targets are computed now, not when
// the tweens start. With b false nothing moves and only the check for a stuck board is scheduled.
void LLLookWnd::MoveXY(bool b) {
    if (Wnd == nullptr) {
        return;
    }
    if (!b) {
        Wnd->DelayedCall(0.5f, [this] { CanAutoRandomPos(); });
        return;
    }
    // The tiles arrive after 0.5 + 0.18 = 0.68 seconds, so the check at 0.7, which may redraw the
    // board, finds them in place.
    Wnd->DelayedCall(0.7f, [this] { CanAutoRandomPos(); });
    for (std::size_t i = _BoxComs.size(); i-- > 0;) {
        ui::GButton* button = _BoxComs[i];
        if (LLLBox* tile = TileOf(button)) {
            const ui::Vec2 to(static_cast<float>(GetX(tile->X)), static_cast<float>(GetY(tile->Y)));
            // Reduced motion: the tiles jump to their cells at the moment they would arrive.
            const float seconds = access_options::ReducedMotion() ? 0.0f : 0.18f;
            button->TweenMove(to, seconds).SetDelay(access_options::ReducedMotion() ? 0.68f : 0.5f);
        }
    }
}

void LLLookWnd::CanAutoRandomPos() {
    // The rules reshuffle a stuck board and have it redrawn, which also drops the selection.
    if (_Logic != nullptr && _Logic->CanAutoRandomPos()) {
        Deselect();
        _B = nullptr;
    }
}

// Only buttons on the board are searched, so an emptied cell or one in the outer ring gives null.
ui::GButton* LLLookWnd::FindBox(int x, int y) const {
    for (ui::GButton* b : _BoxComs) {
        const LLLBox* t = TileOf(b);
        if (t != nullptr && t->X == x && t->Y == y) {
            return b;
        }
    }
    return nullptr;
}

// Compares pictures, not tiles: the button returned may belong to box itself or to another tile
// with the same picture, whichever was drawn first.
ui::GButton* LLLookWnd::FindBox(const LLLBox& box) const {
    for (ui::GButton* b : _BoxComs) {
        const LLLBox* t = TileOf(b);
        if (t != nullptr && t->_ImgIndex == box._ImgIndex) {
            return b;
        }
    }
    return nullptr;
}

ui::Vec2 LLLookWnd::RootPoint(const ui::GObject& button) const {
    // The tile's centre whatever its scale: the pivot sits in the middle.
    return button.LocalToRoot({button.width() * 0.5f, button.height() * 0.5f});
}

void LLLookWnd::ShowLevelUp() {
    if (_LevelUp != nullptr) {
        _LevelUp->Play();
    }
}

BomData::BomData(ui::GButton* _Btn, ui::GProgressBar* bar) : _BomButton(_Btn), _Bar(bar) {
    if (_Bar != nullptr) {
        _Bar->max(100);
        _Bar->value(100);
    }
    if (_BomButton != nullptr) {
        // The cast gives null both for a missing child and for one of another kind; ShowTimeLeft
        // then does nothing.
        _Ring = dynamic_cast<ui::GGraph*>(_BomButton->FindChild("fuseRing"));
    }
    // The explanation of the bomb tile opens the first time one is ever drawn.
    if (engine::PlatformStore::GetInt(Keys::BomTipWnd.name, Keys::BomTipWnd.defaultValue) == 0) {
        // Stored before the window opens, so the next bomb tile finds 1 and opens nothing.
        engine::PlatformStore::SetInt(Keys::BomTipWnd.name, 1);
        WindowOpeners::Open("BomTipWnd");
    }
}

void BomData::ShowTimeLeft(int leftMs, int maxMs) {
    if (_Ring == nullptr || maxMs <= 0) {
        return;
    }
    constexpr float kSteps = 200.f;
    const float share =
        static_cast<float>(std::clamp(leftMs, 0, maxMs)) / static_cast<float>(maxMs);
    // Rounding up keeps a sliver visible until the time is really over: 10000 of 60000 gives 33.3
    // steps, drawn as 34, or 0.17, and a single millisecond still shows 0.005.
    _Ring->sweep(std::ceil(share * kSteps) / kSteps);
}
