#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "board_screen/BoardGeometry.h"
#include "platform/ui/Types.h"
#include "puzzle/BomCountdown.h"
#include "puzzle/ILLLookWnd.h"
#include "windows/UIBase.h"

namespace engine {
class RandomGenerator;
}

class BoardCursor;
class LLLBox;
class LLLookLogic;
class Point;
class Star;

namespace ui {
class Controller;
class EventContext;
class GButton;
class GGraph;
class GComponent;
class GLoader;
class GObject;
class GProgressBar;
class GTextField;
class Transition;
}  // namespace ui

// The bomb tile being counted down: its button, the digit written on it, its bar and the ring
// round its badge that drains with the time left. The countdown itself is the rules'
// (BomCountdown).
class BomData {
  public:
    BomData(ui::GButton* _Btn, ui::GProgressBar* bar);
    // The ring shows the share left of the tile's countdown (in steps of half a per cent, so
    // that a long countdown draws a few hundred pictures, not one per frame).
    void ShowTimeLeft(int leftMs, int maxMs);
    ui::GButton* _BomButton = nullptr;
    int _Djs = 0;
    ui::GProgressBar* _Bar = nullptr;
    ui::GGraph* _Ring = nullptr;
};

// The window a level is played in: the view of the level logic. The logic owns the board and
// calls the window to draw it, to move tiles after a shift, to remove tiles and to refresh the
// time bar; the window turns taps into selections and asks the logic whether two tiles link.
// It decides no rule itself: the link, the picture match, the stuck-board check, the bomb
// countdown and the life of the tiles are the puzzle layer's, and the window draws what they
// decided.
class LLLookWnd : public UIBase<LLLookWnd>, public ILLLookWnd {
  public:
    LLLookWnd();
    ~LLLookWnd() override;

    // The tile a tile button shows; none for a button that carries no tile.
    static LLLBox* TileOf(const ui::GButton* button);

    // ILLLookWnd
    void BeginGame() override;
    // The level caption and the tutorial's texts follow a change of language at once.
    void InitLanguage() override;
    bool UpdateBar(int _CurTime, int _AllTime) override;
    void ShowClock(int _CurTime, int _AllTime) override;
    double MsToClockChange(int curTime, int allTime) const override;
    void RestartDraw(std::vector<LLLBox*>& box, LLLookLogic& logic, int maxWidth,
                     int maxHeight) override;
    void MoveXY(bool b) override;
    void YinDaoUpdate() override;
    void Bom(std::vector<LLLBox*>& removeBox) override;
    void SetDestroyBom() override;
    void ShowLevelUp() override;
    float WndX() const override;
    float WndY() const override;

    void DrawBegin(std::vector<LLLBox*>& _Box, LLLookLogic& logic, int w, int h);

    // Geometry in the tile layer's coordinates.
    int GetX(int x) const { return Geometry().X(x); }
    int GetY(int y) const { return Geometry().Y(y); }
    int GetDiff() const { return Geometry().Diff(); }
    BoardGeometry Geometry() const;
    // Moves a tutorial board into the middle of the room the panel leaves below the instruction
    // (and below PLAY NOW on the last board), counting the ring a link may run through.
    void CentreGuideBoard(const std::vector<LLLBox*>& tiles);

    ui::GButton* GetBox();
    ui::GButton* FindBox(int x, int y) const;
    // The first button showing the same picture as box.
    ui::GButton* FindBox(const LLLBox& box) const;
    void ResetBox(ui::GButton* _A, bool isEffect);
    void CanAutoRandomPos();
    void InitStarPos();
    // Keeps the tool row above the bottom banner when a notch has moved the window down: the row
    // goes up by the overlap and the board shrinks about its top edge to leave it room.
    void FitAboveBanner();
    void ScaleBoard();
    // The coin display's centre in the local coordinates of Wnd (the root's when none).
    static ui::Vec2 GoldPos(const ui::GObject* Wnd);

    // Selection. Choose is the whole selection step for one chosen tile button, whatever chose
    // it (a touch today; a keyboard or gamepad cursor calls the same).
    void SelectBox(ui::EventContext& context);
    void Choose(ui::GButton* sender);
    void MinDisFind(ui::EventContext& context);
    // The tile button nearest to a point of the tile layer among the unselected ones.
    ui::GButton* NearestBox(ui::Vec2 p) const;

    bool CanLLL(LLLBox* _BoxA, LLLBox* _BoxB, std::vector<Point*>& points, bool isAstar);
    int Link(const std::vector<Point*>& points, int& henNum, int& shuNum, bool _OnlyLine,
             int isGuide, bool isYes);
    ui::GComponent* GetHeng(bool onlyLine, int isGuide);
    ui::GComponent* GetShu(bool onlyLine, int isGuide);
    Star* GetStar();
    void EffectLine(int _StarsNum, int henNum, int shuNum);
    void ResetAB(ui::GButton* a, ui::GButton* b);
    void ResetLineTip();
    void ResetLineNow(int henNum, int shuNum);
    void CanTouch(bool isCan);

    // The tutorial overlay: the instruction line, the idle finger, the slow links with their
    // numbered corners and YES/NO marks, and the end of each tutorial board.
    void SetYinDaoTitle();
    void YinDaoDispose();
    void DisposeYESNO();
    ui::GComponent* YindaoQuan(int isGuide);
    void AddYinDaoQuanOrYesNo(int isGuide, int _GuaiDianNum, ui::Vec2 pos, bool isYes);
    void JumpYesNo(bool isYes);
    // The tutorial's instruction and PLAY NOW in the language now chosen.
    void GuideLanguage();

    // Tools and the heads-up display.
    void OnTip() override;
    void OnRefash();
    void OnBom();
    void OnPass();
    void OnPause();
    // The pause button's step without its click: the pause window, and the clock stopped.
    void PauseLevel();
    // Lets go of the chosen tile, if there is one.
    void Deselect();
    // The keyboard and gamepad cursor.
    const BoardCursor& Cursor() const { return *cursor_; }
    void SetTipLab();
    void SetRefashLab();
    void SetBomLab();

    // For the automation interface and tests.
    LLLookLogic* Logic() const { return _Logic; }
    const std::vector<ui::GButton*>& BoxComs() const { return _BoxComs; }
    std::size_t IdleBoxes() const { return _LastComs.size(); }
    std::size_t CreatedBoxes() const { return createdBoxes_; }
    std::size_t CreatedSegments() const { return createdSegments_; }
    const std::vector<ui::GComponent*>& HengComs() const { return _LineHengComs; }
    const std::vector<ui::GComponent*>& ShuComs() const { return _LineShuComs; }
    const std::vector<Star*>& StarsComs() const { return _StarsComs; }
    ui::GButton* SelectedA() const { return _A; }
    bool IsTiping() const { return isTiping; }
    const BomData* BombData() const { return _BomData.get(); }
    ui::Vec2 StarPos() const { return _StarPos; }
    const std::vector<ui::GComponent*>& YinYesNo() const { return _YinYesNo; }
    // The entry animation of the last drawn board: 0, 1 or 2.
    int LastShowStyle() const { return lastStyle_; }
    // The draws behind the entry animations: the style of a board (0, 1 or 2, equally likely),
    // and for each tile of the second style whether it starts turned (9 in 50) and by how many
    // degrees (-90 to 89).
    static int DrawShowStyle(engine::RandomGenerator& r);
    static std::optional<int> DrawStartRotation(engine::RandomGenerator& r);

    std::array<std::uint8_t, 3> _DiffPx{BoardGeometry::kDiffPx};
    std::array<std::uint8_t, 3> _DiffBPx{BoardGeometry::kDiffBPx};

  protected:
    void Construct() override;
    bool _IsBatching() const override { return false; }
    // The board's cursor takes its keys.
    bool MovesItsOwnFocus() const override { return true; }

  private:
    // Where idle buttons and segments wait, far outside every view.
    static constexpr float kParked = 50000;

    void RandomShowStyle();
    void RandomShowStyle2();
    void CenterShowStyle();
    // With reduced motion the tiles only fade in.
    void FadeShowStyle();
    void ParkBox(ui::GButton* button);
    void ParkSegment(ui::GComponent* segment);
    void StarFlight(int starsNum, int henNum, int shuNum, int startNum, int gen);
    ui::GComponent* TakeSegment(std::deque<ui::GComponent*>& idle,
                                std::vector<ui::GComponent*>& onScreen, const char* name,
                                bool onlyLine, int isGuide);
    ui::Vec2 RootPoint(const ui::GObject& button) const;
    // The tutorial's answer to a second choice with the first one's picture.
    void GuideLink(LLLBox* a, LLLBox* b);
    // A "YES" or "NO" mark beneath everything else on the star layer, centred on at.
    ui::GComponent* AddMark(bool isYes, ui::Vec2 at);
    // A touch anywhere on the screen sends the finger away and restarts its idle time.
    void GuideTouched();
    // Another window lies over the board screen.
    bool Covered() const;
    void RefreshCoins();
    static void ToolLabel(ui::GButton* button, ui::Controller* have, int stock);

    friend class BoardCursor;
    std::unique_ptr<BoardCursor> cursor_;
    ui::GComponent* _Root = nullptr;
    ui::GComponent* _Stars = nullptr;
    ui::GComponent* _Boxs = nullptr;
    ui::GComponent* _Lines = nullptr;
    std::vector<ui::GButton*> _BoxComs;
    std::deque<ui::GButton*> _LastComs;
    std::vector<ui::GComponent*> _LineHengComs;
    std::deque<ui::GComponent*> _LastHengLine;
    std::vector<ui::GComponent*> _LineShuComs;
    std::deque<ui::GComponent*> _LastShuLine;
    std::vector<Star*> _StarsComs;
    std::unique_ptr<BomData> _BomData;
    BomCountdown bom_;
    ui::GButton* _A = nullptr;
    ui::GButton* _B = nullptr;
    ui::GButton* _TipA = nullptr;
    ui::GButton* _TipB = nullptr;
    int _SingleSize = 0;
    int _HelfSingleSize = 0;
    // How far the tutorial's small boards are moved to sit in the middle of the panel's room.
    int guideShiftX_ = 0;
    int guideShiftY_ = 0;
    LLLookLogic* _Logic = nullptr;
    int _Width = 0;
    int _Height = 0;
    ui::GTextField* _Title = nullptr;
    // The level the caption names (set when a level begins).
    int titleLv_ = 0;
    float boardScale_ = 1.f;  // below 1 when the board gives up room to the tool row
    ui::GButton* _StarBtn = nullptr;
    ui::GButton* _RefashBtn = nullptr;
    ui::GButton* _BomBtn = nullptr;
    ui::GButton* _TipBtn = nullptr;
    ui::GButton* _Pause = nullptr;
    ui::GButton* _LightBtn = nullptr;
    ui::GProgressBar* _Bar = nullptr;
    ui::GTextField* _BarDesc = nullptr;
    ui::GButton* _PassBtn = nullptr;
    ui::Vec2 _StarPos{};
    ui::GObject* _StarIcon = nullptr;
    ui::GButton* _TipDesc = nullptr;
    ui::GButton* _YinDaoOverBtn = nullptr;
    ui::GButton* _SKIPBtn = nullptr;
    bool isTiping = false;
    ui::Transition* _DJSEff = nullptr;
    // Speech said that the clock turned urgent; said again after it has recovered.
    bool urgentSaid_ = false;
    ui::Transition* _LevelUp = nullptr;
    ui::Controller* _BgModel = nullptr;
    ui::Controller* _HaveTipCtrl = nullptr;
    ui::Controller* _HaveBomCtrl = nullptr;
    ui::Controller* _HaveRefashCtrl = nullptr;
    ui::Controller* yindao = nullptr;
    std::vector<ui::GComponent*> _YinYesNo;
    float yindaotime = 1.5f;
    std::vector<ui::Vec2> _SavePoint;

    std::size_t createdBoxes_ = 0;
    std::size_t createdSegments_ = 0;
    int lastStyle_ = -1;
    // Counts level plays (BeginGame), so a flight of the level before leaves the counter alone.
    int playGen_ = 0;
    std::vector<Point*> scratchPoints_;

  public:
    // The coin display's centre in screen coordinates.
    static inline ui::Vec2 _CoinPos{};
};
