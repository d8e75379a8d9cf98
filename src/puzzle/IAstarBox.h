#pragma once

// Anything that stands on a cell of the search grid.
class IAstarBox {
  public:
    virtual ~IAstarBox() = default;

    virtual int _X() const = 0;
    virtual int _Y() const = 0;

  protected:
    IAstarBox() = default;
    IAstarBox(const IAstarBox&) = default;
    IAstarBox& operator=(const IAstarBox&) = default;
};
