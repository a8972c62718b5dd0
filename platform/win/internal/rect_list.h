// An area made of rectangles that do not overlap: a window's update area, which invalidation
// adds to and validation takes parts away from.
#pragma once

#include <vector>

#include "platform/win/types.h"

namespace win::internal {

class RectList {
public:
    void Add(const RECT& r);
    void Subtract(const RECT& r);
    void Clear() { rects_.clear(); }
    bool Empty() const { return rects_.empty(); }
    RECT Bounds() const;  // empty when the area is
    const std::vector<RECT>& Rects() const { return rects_; }

private:
    std::vector<RECT> rects_;
};

}  // namespace win::internal
