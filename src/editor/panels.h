// The windows the editor panels belong to: the tabs and read-outs are drawn
// in window 4, the pad takes the pointer over window 5.
#pragma once
#include <cstdint>

#include "boxes.h"

constexpr int32_t EDITOR_WINDOW = 4;
constexpr int32_t PAD_WINDOW = 5;

// Mode tab k (1..3) in the editor window's client coordinates: a button
// face of the default size on the top row, one every TAB_PITCH columns. Its
// face and hot zone are the button's (face_box).
constexpr int32_t TAB_PITCH = 66;
inline box tab_box(int32_t k)
{
    int32_t x = TAB_PITCH * (k - 1);
    return {x, 0, x + BUTTON_W, BUTTON_H};
}

// The drag pad over the pad window at (x, y): client columns 0..318 and rows
// 1..319, whose every pixel counts. It paints nothing.
inline box pad_box(int32_t x, int32_t y)
{
    box c = client_box(x, y, 319, 320);
    return {c.x1, c.y1 + 1, c.x2, c.y2};
}
