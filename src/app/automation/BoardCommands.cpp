/*
 * Lets a script read the board on screen and play on it through touches. "board" describes the
 * window and its logic, "tap_tile" touches one cell, and "move" asks the logic for a linkable pair
 * and touches its tiles. They all fetch the window through Board, which throws when there is none,
 * and both playing commands go through Touch, so a covered tile raises an error. Tile and star
 * counts are read after the touches and show their effect.
 */
#include <string>

#include "app/AppShell.h"
#include "app/automation/Commands.h"
#include "board_screen/BoardCursor.h"
#include "board_screen/LLLookWnd.h"
#include "economy/MyData.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GRoot.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookLogic.h"
#include "puzzle/Point.h"

namespace automation {

namespace {

// Off leaves the switch for the shared return, which also answers for a value outside the enum.
// With no default case, a compiler can warn when a new scan is added.
const char* ScanName(BoardCursor::Scan scan) {
    switch (scan) {
        case BoardCursor::Scan::Rows:
            return "rows";
        case BoardCursor::Scan::Tiles:
            return "tiles";
        case BoardCursor::Scan::Off:
            break;
    }
    return "off";
}

// Checks the window and its logic together, so the commands can use *wnd.Logic() without a test of
// their own. It is called afresh by each command, as the current window may have changed since the
// last one.
LLLookWnd& Board() {
    LLLookWnd* wnd = LLLookWnd::Current();
    if (wnd == nullptr || wnd->Logic() == nullptr) {
        throw CommandError("no board is on screen (press Play first)");
    }
    return *wnd;
}

nlohmann::json Cell(const LLLBox& t) {
    return {{"x", t.X},
            {"y", t.Y},
            {"picture", t._ImgName()},
            {"bomb", t._BomTime > 0 ? t._BomTime : 0}};
}

// A real touch at the button's centre: whatever lies on top takes it.
nlohmann::json Touch(AppShell& shell, ui::GButton& button) {
    ui::GRoot& root = ui::GRoot::inst();
    const ui::Vec2 at = button.LocalToGlobal({button.width() * 0.5f, button.height() * 0.5f});
    // The hit test has to come before the tap, because the tap can change what lies at that point,
    // for example by clearing the tile.
    ui::GObject* hit = root.HitTest(at);
    shell.Tap(0, at);
    bool reached = false;
    // The touch may land on a child of the button, such as its picture, so the button is looked
    // for among the hit object and its parents.
    for (const ui::GObject* o = hit; o != nullptr; o = o->parent()) {
        reached = reached || o == &button;
    }
    // This is judged after the tap was sent: when something else lies on top, that object has
    // already been tapped by the time the error is thrown.
    if (!reached) {
        throw CommandError(hit == nullptr
                               ? "the tap on the tile reached nothing touchable"
                               : "the tap on the tile hit \"" + hit->PathName() + "\" instead");
    }
    return {{"at", {at.x, at.y}}};
}

ui::GButton& TileButton(LLLookWnd& wnd, int x, int y) {
    ui::GButton* button = wnd.FindBox(x, y);
    if (button == nullptr) {
        throw CommandError("no tile in cell " + std::to_string(x) + "," + std::to_string(y));
    }
    return *button;
}

}  // namespace

void RegisterBoardCommands(ScriptRunner& runner, AppShell& shell) {
    runner.Register(
        "board",
        [](const nlohmann::json&) -> nlohmann::json {
            LLLookWnd& wnd = Board();
            const LLLookLogic& logic = *wnd.Logic();
            // The cells come from the tile buttons on screen, so a test sees what a player sees.
            nlohmann::json cells = nlohmann::json::array();
            for (const ui::GButton* b : wnd.BoxComs()) {
                // Buttons that carry no tile are left out of the cells.
                if (const LLLBox* t = LLLookWnd::TileOf(b)) {
                    nlohmann::json cell = Cell(*t);
                    // Where the button stands in the tile layer, and where its cell is.
                    cell["at"] = {b->x(), b->y()};
                    cell["cell"] = {wnd.GetX(t->X), wnd.GetY(t->Y)};
                    cells.push_back(std::move(cell));
                }
            }
            // Stays null unless a selected button with a tile is found.
            nlohmann::json selection = nullptr;
            if (const ui::GButton* a = wnd.SelectedA()) {
                if (const LLLBox* t = LLLookWnd::TileOf(a)) {
                    selection = {{"x", t->X}, {"y", t->Y}};
                }
            }
            const BoardCursor& cursor = wnd.Cursor();
            int status = static_cast<int>(logic._Status);
            // "cells" comes from the buttons and "tiles" from the logic's own boxes, so a script
            // can compare the two and see when the screen and the model disagree.
            return {{"level", logic._Lv},
                    {"size",
                     {{"model", logic._ModelID},
                      {"width", logic._MaxWidth},
                      {"height", logic._MaxHeight}}},
                    {"background", logic._BgID},
                    {"cells", std::move(cells)},
                    {"tiles", logic._Box.size()},
                    {"selection", selection},
                    {"stars", logic._StarNum},
                    {"time_left", logic._CurTime},
                    {"time_all", logic._AllTime},
                    {"calm_clock", logic.calmClock},
                    {"status", status},
                    {"hint", wnd.IsTiping()},
                    {"tools",
                     {{"hint", MyData::Tip_Num()},
                      {"shuffle", MyData::Refash_Num()},
                      {"bomb", MyData::Bom_Num()}}},
                    {"cursor",
                     {{"x", cursor.cell().x},
                      {"y", cursor.cell().y},
                      {"shown", cursor.shown()},
                      {"scan", ScanName(cursor.scan())},
                      {"row", cursor.scanRow()}}},
                    {"buttons",
                     {{"made", wnd.CreatedBoxes()},
                      {"idle", wnd.IdleBoxes()},
                      {"segments", wnd.CreatedSegments()}}}};
        },
        "{} the board on screen: level, size, cells (x, y, picture, bomb ms), selection, stars, "
        "time left, tool stock, the cursor (its cell, and what Tab or one-switch play goes "
        "through: scan \"off\", \"rows\" with the row framed, 0 on a button, or \"tiles\")");

    runner.Register(
        "tap_tile",
        [&shell](const nlohmann::json& c) -> nlohmann::json {
            LLLookWnd& wnd = Board();
            // The bounds limit only the argument; whether the cell holds a tile is found out by
            // TileButton, which throws if it does not.
            const int x = static_cast<int>(IntegerArg(c, "x", 0, 0, 100));
            const int y = static_cast<int>(IntegerArg(c, "y", 0, 0, 100));
            nlohmann::json answer = Touch(shell, TileButton(wnd, x, y));
            answer["stars"] = wnd.Logic()->_StarNum;
            answer["tiles"] = wnd.Logic()->_Box.size();
            return answer;
        },
        "{\"x\":1,\"y\":1} taps the tile in that cell through a touch on its button");

    runner.Register(
        "move",
        [&shell](const nlohmann::json&) -> nlohmann::json {
            LLLookWnd& wnd = Board();
            std::vector<Point*> points;
            // DrawLine fills in the points of the link, whose first and last are the two tiles.
            // Fewer than two points would make both ends the same tile.
            if (!wnd.Logic()->DrawLine(points) || points.size() < 2) {
                throw CommandError("no pair on the board can be linked");
            }
            // The coordinates are copied out before the taps, so the answer does not read the
            // logic's Point objects after a move has been played.
            const int ax = points.front()->X;
            const int ay = points.front()->Y;
            const int bx = points.back()->X;
            const int by = points.back()->Y;
            // Both buttons are looked up before the first touch, so a missing tile raises the
            // error while the board is still unchanged.
            ui::GButton& first = TileButton(wnd, ax, ay);
            ui::GButton& second = TileButton(wnd, bx, by);
            // A tile of the pair already selected takes the first tap's place.
            if (wnd.SelectedA() == &first) {
                Touch(shell, second);
            } else if (wnd.SelectedA() == &second) {
                Touch(shell, first);
            } else {
                Touch(shell, first);
                // Another tile was selected and the first tap linked it: the move is made.
                if (wnd.SelectedA() == &first) {
                    Touch(shell, second);
                }
            }
            // The counts are taken after the touches; the coordinates are those of the pair that
            // DrawLine named.
            return {{"from", {{"x", ax}, {"y", ay}}},
                    {"to", {{"x", bx}, {"y", by}}},
                    {"stars", wnd.Logic()->_StarNum},
                    {"tiles", wnd.Logic()->_Box.size()}};
        },
        "{} plays one linkable pair by two taps on their tiles");
}

}  // namespace automation
