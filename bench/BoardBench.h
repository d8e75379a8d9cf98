#pragma once

// What the board benchmarks share: a finger's tap on an object, and ten links drawn on the 7 x 12
// board as a match draws them, without the flight that would take them away.

#include <memory>
#include <utility>
#include <vector>

#include "board_screen/LLLookWnd.h"
#include "platform/ui/GObject.h"
#include "platform/ui/GRoot.h"
#include "puzzle/Point.h"

namespace benchsupport {

inline void Tap(ui::GRoot& root, const ui::GObject& target) {
    const ui::Vec2 at = target.LocalToGlobal({target.width() * 0.5f, target.height() * 0.5f});
    root.TouchBegin(0, at);
    root.TouchEnd(0, at);
}

// Ten links of four cells through the ring above the board: three segments and four stars each.
// The cells are the links' own and must outlive them.
inline std::vector<std::unique_ptr<Point>> DrawTenLinks(LLLookWnd& wnd) {
    std::vector<std::unique_ptr<Point>> cells;
    for (int k = 0; k < 10; ++k) {
        std::vector<Point*> path;
        const int x = 1 + k % 7;
        for (const auto& [cx, cy] :
             std::vector<std::pair<int, int>>{{x, 1}, {x, 0}, {x + 1, 0}, {x + 1, 1}}) {
            cells.push_back(std::make_unique<Point>(cx, cy));
            path.push_back(cells.back().get());
        }
        int hen = 0;
        int shu = 0;
        wnd.Link(path, hen, shu, false, 0, true);
    }
    return cells;
}

}  // namespace benchsupport
