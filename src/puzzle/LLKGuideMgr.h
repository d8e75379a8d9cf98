#pragma once

#include <vector>

class LLLBox;

// The three fixed tutorial boards: a straight line, a line with two corners, and a route with
// three corners that the rule forbids. In every board the pair to link is the second and third
// tile of the list.
class LLKGuideMgr {
  public:
    // The board of the current step; one list, cleared and refilled by every call.
    std::vector<LLLBox*> _Data;

    // With isGuide false: an empty list and the step untouched. Otherwise the board of _Step
    // (empty from step 3 on) with tiles from the pool, and _Step advanced by one.
    std::vector<LLLBox*>& GetGuilde(bool isGuide, int& _Step);
};
