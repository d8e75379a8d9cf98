#pragma once

#include <vector>

#include "platform/ui/GObject.h"

namespace ui {

// A named set of siblings. Moving the group moves its members by the same amount; hiding it hides
// them. The group draws nothing and takes no touches. Its rectangle is the union of its members'.
class GGroup : public GObject {
  public:
    ObjectType type() const override { return ObjectType::Group; }

    void SetXY(float x, float y) override;
    std::vector<GObject*> Members() const;
    // Recomputes the rectangle from the members without moving them.
    void UpdateBounds();

  private:
    bool updatingBounds_ = false;
};

}  // namespace ui
