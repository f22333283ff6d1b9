// Where each widget part lies on the screen: one function per part, read by
// both the part's hit test and its painter, so the hot zone cannot drift off
// the picture. A painter's rows are written relative to its part's box, and a
// hit test states its zone as the box and, where the two differ, the
// difference, in the one place it is made.
//
// Every box is inclusive, (x1, y1)-(x2, y2) being its corner pixels, and every
// sum wraps: scripts may pass any 32-bit coordinates.
#pragma once
#include <cstdint>

#include "host/wrap.h"

struct box {
    int32_t x1, y1, x2, y2;
};

// ---- windows -------------------------------------------------------------------------
// A window's frame stands at (x, y) with a client area of w x h pixels; the
// script's own coordinates inside a window start at the client origin.

constexpr int32_t CLIENT_DX = 4;   // the frame's left band
constexpr int32_t CLIENT_DY = 19;  // the frame's top band, title bar included
// A folded window paints its body as one with a client height of -1: the
// title bar's 23 rows and nothing below.
constexpr int32_t FOLDED_H = -1;

// The client area of a window at (x, y), w x h pixels from its origin.
inline box client_box(int32_t x, int32_t y, int32_t w, int32_t h)
{
    int32_t cx = wadd(x, CLIENT_DX), cy = wadd(y, CLIENT_DY);
    return {cx, cy, wadd(wsub(cx, 1), w), wadd(wsub(cy, 1), h)};
}

// The window's body: the raised panel around its client area, 4 columns
// left, 5 right, 19 rows above and 5 below it.
inline box body_box(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return {x, y, wadd(wadd(x, w), 8), wadd(wadd(y, h), 23)};
}

// The dark blue title bar, over the client area's columns.
inline box title_bar_box(int32_t x, int32_t y, int32_t w)
{
    box c = client_box(x, y, w, 0);
    return {c.x1, wadd(y, 4), c.x2, wadd(y, 16)};
}

// The fold button at the title bar's right end, 13 x 9 pixels.
inline box fold_button_box(int32_t x, int32_t y, int32_t w)
{
    int32_t r = wadd(x, w);
    return {wsub(r, 11), wadd(y, 6), wadd(r, 1), wadd(y, 14)};
}

// A button face at client (x, y) of the window whose frame is at (fx, fy),
// covering (w + 1) x (h + 1) pixels.
inline box face_box(int32_t fx, int32_t fy, int32_t x, int32_t y, int32_t w, int32_t h)
{
    box c = client_box(fx, fy, 0, 0);
    int32_t x1 = wadd(c.x1, x), y1 = wadd(c.y1, y);
    return {x1, y1, wadd(x1, w), wadd(y1, h)};
}

// ---- the menu bar --------------------------------------------------------------------
// Title k's cell lies TITLE_PITCH columns right of title k - 1's; its list
// hangs below it with an item every ITEM_PITCH rows.

constexpr int32_t TITLE_PITCH = 64;
constexpr int32_t ITEM_PITCH = 18;

// Title k's cell, 64 x 19 pixels, for a bar whose first cell is at (x, y).
inline box menu_cell_box(int32_t x, int32_t y, int32_t k)
{
    int32_t x1 = wadd(x, wmul(TITLE_PITCH, k));
    return {x1, y, wadd(x1, 63), wadd(y, 18)};
}

// The open list of n items under a cell, 130 columns wide, its black shadow
// included. It has room for one item more than it holds.
inline box menu_list_box(box cell, int32_t n)
{
    return {cell.x1, wadd(cell.y2, 1), wadd(cell.x1, 129), wadd(wadd(cell.y1, wmul(ITEM_PITCH, n)), 41)};
}

// Item j's row in the list under a cell: the pixels its highlight covers.
inline box menu_item_box(box cell, int32_t j)
{
    int32_t top = wadd(cell.y1, wmul(ITEM_PITCH, j));
    return {wadd(cell.x1, 3), wadd(top, 22), wadd(cell.x1, 126), wadd(top, 36)};
}
