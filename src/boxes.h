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
    int32_t cx = x + CLIENT_DX, cy = y + CLIENT_DY;
    return {cx, cy, cx + w - 1, cy + h - 1};
}

// The window's body: the raised panel around its client area, 4 columns
// left, 5 right, 19 rows above and 5 below it.
inline box body_box(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return {x, y, x + w + 8, y + h + 23};
}

// The dotted outline a window drag draws for a window at (x, y): the body's
// columns, down to 3 rows above the open body's bottom, or for a folded
// window 21 rows high (2 above its folded body's bottom).
inline box outline_box(int32_t x, int32_t y, int32_t w, int32_t h, bool folded)
{
    box b = body_box(x, y, w, h);
    return {b.x1, b.y1, b.x2, folded ? y + 20 : b.y2 - 3};
}

// The dark blue title bar, over the client area's columns.
inline box title_bar_box(int32_t x, int32_t y, int32_t w)
{
    box c = client_box(x, y, w, 0);
    return {c.x1, y + 4, c.x2, y + 16};
}

// The fold button at the title bar's right end, 13 x 9 pixels.
inline box fold_button_box(int32_t x, int32_t y, int32_t w)
{
    int32_t r = x + w;
    return {r - 11, y + 6, r + 1, y + 14};
}

// A button face at client (x, y) of the window whose frame is at (fx, fy),
// covering (w + 1) x (h + 1) pixels.
inline box face_box(int32_t fx, int32_t fy, int32_t x, int32_t y, int32_t w, int32_t h)
{
    box c = client_box(fx, fy, 0, 0);
    int32_t x1 = c.x1 + x, y1 = c.y1 + y;
    return {x1, y1, x1 + w, y1 + h};
}

// ---- the menu bar --------------------------------------------------------------------
// Title k's cell lies TITLE_PITCH columns right of title k - 1's; its list
// hangs below it with an item every ITEM_PITCH rows.

constexpr int32_t TITLE_PITCH = 64;
constexpr int32_t ITEM_PITCH = 18;

// Title k's cell, 64 x 19 pixels, for a bar whose first cell is at (x, y).
inline box menu_cell_box(int32_t x, int32_t y, int32_t k)
{
    int32_t x1 = x + TITLE_PITCH * k;
    return {x1, y, x1 + 63, y + 18};
}

// The open list of n items under a cell, 130 columns wide, its black shadow
// included. It has room for one item more than it holds.
inline box menu_list_box(box cell, int32_t n)
{
    return {cell.x1, cell.y2 + 1, cell.x1 + 129, cell.y1 + ITEM_PITCH * n + 41};
}

// Item j's row in the list under a cell: the pixels its highlight covers.
inline box menu_item_box(box cell, int32_t j)
{
    int32_t top = cell.y1 + ITEM_PITCH * j;
    return {cell.x1 + 3, top + 22, cell.x1 + 126, top + 36};
}
