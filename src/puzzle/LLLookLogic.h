#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/AccessOptions.h"
#include "puzzle/AStarCom.h"
#include "puzzle/IAstarBox.h"
#include "puzzle/ImgSort.h"
#include "puzzle/LLKGuideMgr.h"
#include "puzzle/LLLookAction.h"
#include "puzzle/LevelPorts.h"
#include "puzzle/Point.h"

class ILLLookWnd;
class LLLBox;
class LLLookModel;

// State of a level play; the clock runs only in Start.
enum class LLKStatus : std::uint8_t { None = 0, Start = 1, Pause = 2, End = 3 };

// The level logic of the connect puzzle. It owns the board list, the search grid, the shift
// rules and the tutorial boards for as long as the puzzle controller keeps it.
//
// The tiles in _Box are lent by the tile pool, which keeps their memory (see PoolBase). The logic
// decides a tile's life: a linked pair and the bomb tool's tiles go back to the pool as they
// leave the board, a finished board's tiles once the next board is drawn, and a redraw clears
// the bomb countdown of every tile drawn before. The screen only shows them.
class LLLookLogic {
  public:
    LLLookLogic();
    LLLookLogic(const LLLookLogic&) = delete;
    LLLookLogic& operator=(const LLLookLogic&) = delete;

    std::uint8_t _ModelID = 0;
    // The background of this board, 0..5.
    int _BgID = 0;
    std::uint8_t _MaxWidth = 0;
    std::uint8_t _MaxHeight = 0;
    // Tiles per picture on a new board.
    std::uint8_t _SameImgNum = 4;
    LLKStatus _Status = LLKStatus::None;
    // The full budget of this level play and the time left, in ms; the time left may go below 0.
    int _AllTime = 0;
    int _CurTime = 0;
    // Some of this level play ran on a calmer clock (half speed or stopped): its result is marked
    // and kept out of the leaderboard. Stored with the board.
    bool calmClock = false;
    // The level number, 1-based; it selects the shift rule.
    int _Lv = 0;
    // The tiles on the board. The order decides which pair a hint shows, which tile becomes the
    // bomb and the order of the saved board.
    std::vector<LLLBox*> _Box;
    // The board screen; not owned.
    ILLLookWnd* _Wnd = nullptr;
    AStarCom _AStar;
    LLLookAction _Action;
    LLKGuideMgr _GuideMgr;
    // Stars scored in this level play: one per cell of each link's line.
    int _StarNum = 0;
    // The tutorial is running.
    bool isGuide = false;
    // The tutorial step; never reset by the logic.
    int _Step = 0;
    // The picture set of the board.
    int _BigImg = 0;
    // Scratch list of the board's tiles handed to the search.
    std::vector<IAstarBox*> _FindBox;
    // How many shuffles the last RandomPos drew until a pair could be linked (0: none drawn).
    int shuffleAttempts = 0;

    // Searches a line between two tiles of the board (the corner search, or the grid search with
    // isAstar). Pictures are not compared.
    bool GetLinePoint(const LLLBox* boxA, const LLLBox* boxB, std::vector<Point*>& points,
                      bool isAstar);
    // Finds the first pair of equal pictures, in list order, that can be linked; points is its
    // line from the earlier tile to the later one. False, with points empty, when none links.
    bool DrawLine(std::vector<Point*>& points);
    // The stuck-board check the screen runs after a shift has settled: when no pair can be
    // linked, reshuffles the board (a redraw through the screen). True when it found no pair, so
    // the screen drops its selection; an empty board is left as it is.
    bool CanAutoRandomPos();
    // Two tiles show the same picture: the first condition of a link.
    static bool SamePicture(const LLLBox* boxA, const LLLBox* boxB);

    // Starts a level play: the tutorial board, the saved board or a new one. restar keeps the
    // picture set and background and ignores a saved board.
    void Init(LLLookModel& _Model, ILLLookWnd* wnd, int Lv, bool restar, bool guide);
    // A new full board of the current size, pictures in dealing order, not yet shuffled.
    std::vector<LLLBox*> RandomCreate(bool restar);
    // Shuffles the pictures until a pair can be linked (unless isJumpRandom), saves and redraws.
    void RandomPos(bool isJumpRandom);
    // What a shuffle of level lv at game time msTime mixes into the shared generator's state
    // before it draws.
    static std::uint64_t ShuffleSalt(int lv, int msTime);
    void RestartDraw();
    void MoveXY(bool b) const;
    // Saves the board, the stars and the clock; isOver empties the board first.
    void SaveBox(bool isOver);
    void SaveTime() const;
    // The saved board if it is a usable board of the current size; otherwise nothing, with an
    // error in the log when the text was damaged.
    std::optional<std::vector<LLLBox*>> LoadBox() const;
    // Forgets the saved board (the pass).
    void ClearBox();

    // One clock step of tick ms.
    void Update(int tick);
    void TouchBox() { _Status = LLKStatus::Start; }
    void Stop() { _Status = LLKStatus::Pause; }
    void Reset() {
        _Status = LLKStatus::None;
        _StarNum = 0;
    }
    // The link move: two different tiles of the board with the same picture and a line between
    // them leave the board (back to the pool), the line's cells are added to the stars, and the
    // board is saved. Anything else is refused and changes nothing.
    bool CanLLL(LLLBox* boxA, LLLBox* boxB, std::vector<Point*>& points, bool isAstar);
    // The level's shift rule after a link.
    void OnAction();
    // The bomb tool: removes every tile of a random tile's picture; the screen bursts them, then
    // they go back to the pool.
    void Bom();
    // The answers to the revive offers; isOver true means there was no revive.
    void BomContinue(bool isOver);
    void AddTime(bool isOver);

    // The windows, effects and services the level play calls; empty ports are skipped.
    void SetPorts(const LevelPorts& ports) { ports_ = ports; }
    const LevelPorts& Ports() const { return ports_; }

    // The saved-board text of a tile list: {"target":[{...},...]} with the six members of each
    // tile in their fixed order and no spaces.
    static std::string BoxJson(const std::vector<LLLBox*>& box);
    // The same text through the generic list wrapper (slower; for checks).
    static std::string BoxJsonByWrapper(const std::vector<LLLBox*>& box);

    // One tile as read back from a saved board.
    struct SavedTile {
        int bigImg, img, x, y, bomTime, maxTime;
    };
    // Reads a saved-board text for a board of the given size. False, with the reason, when it is
    // not JSON of the saved shape, a tile stands outside the board or shares a cell, shows a
    // picture no theme has, carries a negative bomb time, or a picture is on an odd number of
    // tiles (such a board could never be cleared, and its
    // reshuffle would never find a pair).
    static bool ParseBox(const std::string& text, int maxWidth, int maxHeight,
                         std::vector<SavedTile>& out, std::string& why);

  private:
    // Asks for the frame in which the board's clock next shows another reading.
    void RequestClockFrame(access_options::ClockPace pace) const;
    void FillFindBox();
    // Links every tile to the next tile of the list with the same picture.
    void LinkSamePictures();
    void Win();
    void Lose();
    // Gives tiles that left the board to the pool, except those still on it.
    void ReleaseTiles(std::vector<LLLBox*>& tiles);
    // Takes tiles off the board for good: out of the board and the drawn list, back to the pool.
    void TakeOff(const std::vector<LLLBox*>& tiles);
    // Reports the started level to the player's progress.
    void CountLevel() const;

    LevelPorts ports_;
    // Tiles taken off the board in memory but still shown until the next board is drawn.
    std::vector<LLLBox*> retired_;
    // The tiles of the last board handed to the screen, less those that left play since.
    std::vector<LLLBox*> drawn_;
    std::vector<ImgSort> sorts_;
    std::vector<Point*> shufflePoints_;
    // Expires with the logic, so delayed calls and revive answers that outlive it do nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // The half millisecond a half-speed clock owes after an odd step.
    int clockCarry_ = 0;

    // Kept between calls of DrawLine so that it allocates nothing: for each tile the index of
    // the next tile with its picture (or -1), and the table of pictures that builds the links.
    std::vector<int> nextSame_;
    std::vector<std::pair<int, int>> pictureSlots_;
    // The line the stuck-board check found, kept so the check allocates nothing.
    std::vector<Point*> stuckPoints_;
};
