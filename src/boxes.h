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

// ---- the screen frame -----------------------------------------------------------------
// z_demdy02 frames a W x H screen: light edges SCREEN_EDGE pixels wide on
// the left, right and bottom, the menu bar's strip along the top, and the
// dark work area (WORK_X, WORK_Y)-(W - SCREEN_EDGE, H - SCREEN_EDGE) below
// the strip. The work area's rim is sunken: black one pixel inside its first
// column and row, white on its last. Windows stand inside the rim.

constexpr int32_t SCREEN_EDGE = 3;
constexpr int32_t MENU_BAR_H = 19;  // the strip's rows, a title cell's height
constexpr int32_t WORK_X = 1;       // the work area's first column, over the left edge's inner two
constexpr int32_t WORK_Y = MENU_BAR_H;

// The frame position of a window the script places at (0, 0): the first
// pixel inside the rim's shadow. No window's frame stands above its row.
constexpr int32_t WINDOWS_X = WORK_X + 2;
constexpr int32_t WINDOWS_Y = WORK_Y + 2;

// ---- windows -------------------------------------------------------------------------
// A window's frame stands at (x, y) with a client area of w x h pixels; the
// script's own coordinates inside a window start at the client origin. The
// frame's bands around the client area: CLIENT_DX columns on the left,
// FRAME_RIGHT on the right and FRAME_BOTTOM rows below it; above it the
// title bar, TITLE_DY rows down from the frame's top and TITLE_H rows high,
// and TITLE_GAP rows under the bar.

constexpr int32_t CLIENT_DX = 4;
constexpr int32_t FRAME_RIGHT = 5;
constexpr int32_t FRAME_BOTTOM = 5;
constexpr int32_t TITLE_DY = 4;
constexpr int32_t TITLE_H = 13;
constexpr int32_t TITLE_GAP = 2;
constexpr int32_t CLIENT_DY = TITLE_DY + TITLE_H + TITLE_GAP;  // the frame's top band, title bar included
// A folded window paints its body as one with a client height of -1: the
// frame's top band and its bottom band less a row, and nothing between.
constexpr int32_t FOLDED_H = -1;

// The client area of a window at (x, y), w x h pixels from its origin.
inline box client_box(int32_t x, int32_t y, int32_t w, int32_t h)
{
    int32_t cx = x + CLIENT_DX, cy = y + CLIENT_DY;
    return {cx, cy, cx + w - 1, cy + h - 1};
}

// The window's body: the raised panel around its client area, out to the
// frame's bands.
inline box body_box(int32_t x, int32_t y, int32_t w, int32_t h)
{
    box c = client_box(x, y, w, h);
    return {x, y, c.x2 + FRAME_RIGHT, c.y2 + FRAME_BOTTOM};
}

// The dotted outline a window drag draws for a window at (x, y): the body's
// columns, down to 3 rows above the bottom of the body with the window's
// client height, 0 for a folded window (1 row further down than the folded
// body it paints).
inline box outline_box(int32_t x, int32_t y, int32_t w, int32_t h, bool folded)
{
    box b = body_box(x, y, w, folded ? 0 : h);
    return {b.x1, b.y1, b.x2, b.y2 - 3};
}

// The dark blue title bar, over the client area's columns.
inline box title_bar_box(int32_t x, int32_t y, int32_t w)
{
    box c = client_box(x, y, w, 0);
    int32_t top = y + TITLE_DY;
    return {c.x1, top, c.x2, top + TITLE_H - 1};
}

// The fold button, FOLD_W x FOLD_H pixels, 2 columns short of the title
// bar's right end and amid its rows.
constexpr int32_t FOLD_W = 13;
constexpr int32_t FOLD_H = 9;
inline box fold_button_box(int32_t x, int32_t y, int32_t w)
{
    box t = title_bar_box(x, y, w);
    int32_t x2 = t.x2 - 2, y1 = t.y1 + (TITLE_H - FOLD_H) / 2;
    return {x2 - FOLD_W + 1, y1, x2, y1 + FOLD_H - 1};
}

// A button face at client (x, y) of the window whose frame is at (fx, fy),
// covering (w + 1) x (h + 1) pixels. A button given a width or height of 0
// takes BUTTON_W or BUTTON_H.
constexpr int32_t BUTTON_W = 63;
constexpr int32_t BUTTON_H = 15;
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

// Title k's cell, TITLE_PITCH x MENU_BAR_H pixels, for a bar whose first
// cell is at (x, y).
inline box menu_cell_box(int32_t x, int32_t y, int32_t k)
{
    int32_t x1 = x + TITLE_PITCH * k;
    return {x1, y, x1 + TITLE_PITCH - 1, y + MENU_BAR_H - 1};
}

// Item j's row in the list under a cell: the pixels its highlight covers,
// ITEM_H rows, 3 pixels inside the list's raised edges.
constexpr int32_t LIST_W = 130;  // the list's columns, its black shadow included
constexpr int32_t ITEM_H = 15;
inline box menu_item_box(box cell, int32_t j)
{
    int32_t top = cell.y2 + 4 + ITEM_PITCH * j;
    return {cell.x1 + 3, top, cell.x1 + LIST_W - 4, top + ITEM_H - 1};
}

// The open list of n items under a cell, its black shadow included. It has
// room for one item more than it holds: its face ends 4 rows below item n's
// row, its shadow one further.
inline box menu_list_box(box cell, int32_t n)
{
    return {cell.x1, cell.y2 + 1, cell.x1 + LIST_W - 1, menu_item_box(cell, n).y2 + 5};
}
