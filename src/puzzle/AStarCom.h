#pragma once

#include <vector>

#include "puzzle/IAstarBox.h"
#include "puzzle/Point.h"

// The search grid of one level logic and both searches over it: the corner search (CardSearch,
// the rule of the game) and a shortest 4-connected grid search with any number of turns, used
// to show a route the rule forbids.
//
// The grid survives between searches and is only rebuilt when the board size changes, and the
// working lists keep their capacity, so a search on an unchanged board allocates nothing.
// Result lists hold cells of the grid: they stay valid while the grid keeps its size.
class AStarCom {
  public:
    AStarCom();

    PointMap map;
    Point* start = nullptr;
    Point* end = nullptr;
    // The grid size, ring included.
    int _Height = 0;
    int _Width = 0;
    // The result of the last grid search, from B's cell back to A's.
    std::vector<Point*> _BoxList;

    // Links _A and _B over a board of width columns and height rows on which every tile of boxs
    // stands. points receives the line (A to B for the corner search, B to A for the grid
    // search); false with points empty when there is none.
    bool FindPath(const std::vector<IAstarBox*>& boxs, const IAstarBox* _A, const IAstarBox* _B,
                  int width, int height, std::vector<Point*>& points, bool isAstar);

    void Init(int width, int height);
    void SetObstacle(const std::vector<IAstarBox*>& boxs, const IAstarBox* _A, const IAstarBox* _B);
    void SetStartAndEnd(const IAstarBox* _A, const IAstarBox* _B);
    // The grid search from start to end; its route is read by ShowPath.
    void FindPath();
    Point* GetMinFOfList(const std::vector<Point*>& list) const;
    // The free neighbours of a cell: left, up, right, down. The list is reused by the next call.
    const std::vector<Point*>& GetSurroundPoint(int x, int y);
    void GetF(Point& point) const;
    bool ShowPath();

    // Many corner searches over one board (the search for a first linkable pair): the grid is
    // prepared once with every tile of boxs standing, and each search frees only its two ends.
    // Each result is the one FindPath would give for the same tiles. _A and _B must be tiles
    // of the prepared list.
    void PrepareBoard(const std::vector<IAstarBox*>& boxs, int width, int height);
    bool FindPreparedPath(const IAstarBox* _A, const IAstarBox* _B, std::vector<Point*>& points);

  private:
    Point* CellOf(const IAstarBox* box);
    void Occupy(Point& cell, int delta);

    std::vector<Point*> open_;
    std::vector<Point*> closed_;
    std::vector<Point*> surround_;
    // Tiles standing on each cell of a prepared board.
    std::vector<int> occupancy_;
};
