// Painters made of fill rows. A painter is a table of rows in painting order,
// later rows over earlier ones, run by paint_rows(). A coordinate is a
// constant plus a sum of the painter's parameters, so a row reads as its
// formula does: {x | w, 8} is x + w + 8.
//
// Colours are set by calling the colour exports on the screen before the
// first row of each run of one colour, so the last row's colour stays
// current: callers write black labels right after a face.
#pragma once
#include <span>

#include "draw/draw.h"

// The short names the row tables are written in live in namespace rows, so
// they reach only the files that say `using namespace rows;` for their tables.
namespace rows {
// Light face, dark face, white, black, or the colour already current.
enum colour_key : uint8_t { L, D, W, K, CURRENT };
constexpr uint8_t P0 = 1, P1 = 2, P2 = 4, P3 = 8;
// The parameters of a painter whose rows are said relative to its part's box
// (boxes.h): {X2, -1} is the box's last column but one.
constexpr uint8_t X1 = P0, Y1 = P1, X2 = P2, Y2 = P3;
}  // namespace rows

struct coord {
    uint8_t terms;  // bit i: add parameter i
    int16_t k;
};

struct bevel_row {
    rows::colour_key key;
    coord x1, y1, x2, y2;
};

void paint_rows(screen_ctx *screen, std::span<const bevel_row> rows, int32_t p0, int32_t p1, int32_t p2 = 0,
                int32_t p3 = 0);
inline void paint_rows(screen_ctx *screen, std::span<const bevel_row> rows, box b)
{
    paint_rows(screen, rows, b.x1, b.y1, b.x2, b.y2);
}
