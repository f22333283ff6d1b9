// The bevel painters: every bevelled panel, bar, fold button and button face
// of the drawing kit, each a table of rows (see rows.h).
#include "draw/rows.h"

using namespace rows;  // the short names of the row tables

static int32_t eval(coord c, const int32_t *p)
{
    int32_t v = c.k;
    for (int i = 0; i < 4; i++)
        if (c.terms & (1 << i)) v += p[i];
    return v;
}

static void set_colour(screen_ctx *s, colour_key key)
{
    switch (key) {
    case L: z_haiiro(s, 0, 0, 0); break;
    case D: z_haiiroi(s, 0, 0, 0); break;
    case W: z_siroiro(s, 0, 0, 0); break;
    case K: z_kuroiro(s, 0, 0, 0); break;
    case CURRENT: break;
    }
}

void paint_rows(screen_ctx *s, std::span<const bevel_row> rows, int32_t p0, int32_t p1, int32_t p2, int32_t p3)
{
    const int32_t p[4] = {p0, p1, p2, p3};
    for (size_t i = 0; i < rows.size(); i++) {
        const bevel_row &r = rows[i];
        if (i == 0 || r.key != rows[i - 1].key) set_colour(s, r.key);
        fill_box(s, eval(r.x1, p), eval(r.y1, p), eval(r.x2, p), eval(r.y2, p));
    }
}

// ---- the screen frame: z_demdy02 (W, H), z_demdy02exa (W, H, box) and its repaints ---
// Every painting of the screen frame (boxes.h) is made of these tables, so
// that no two of them can drift apart: its light edges, the work area, the
// corner of the work area an edge painted over, and the rim, run in the
// order each painting needs.
namespace frame_rows {
constexpr uint8_t Wd = P0, Ht = P1;
// The edges: the left one from column Left, the top one as a band from
// column Left down to row Band.
constexpr uint8_t Band = P2, Left = P3;
static const bevel_row edges[] = {
    {L, {Left, 0}, {0, 0}, {0, SCREEN_EDGE - 1}, {Ht, 0}},
    {L, {Wd, 1 - SCREEN_EDGE}, {0, 0}, {Wd, 0}, {Ht, 0}},
    {L, {Left, 0}, {0, 0}, {Wd, 0}, {Band, 0}},
    {L, {0, 0}, {Ht, 1 - SCREEN_EDGE}, {Wd, 0}, {Ht, 0}},
};
static const bevel_row work[] = {
    {D, {0, WORK_X}, {0, WORK_Y}, {Wd, -SCREEN_EDGE}, {Ht, -SCREEN_EDGE}},
};
// The work area's first column and its first row up to column To, in the
// work area's colour.
constexpr uint8_t To = P2;
static const bevel_row corner[] = {
    {D, {0, WORK_X}, {0, WORK_Y}, {0, WORK_X}, {Ht, -SCREEN_EDGE}},
    {D, {0, WORK_X}, {0, WORK_Y}, {To, 0}, {0, WORK_Y}},
};
// White on the work area's last column and row, below and right of the
// shadow; the shadow, black, one pixel inside its first column and row.
static const bevel_row rim[] = {
    {W, {Wd, -SCREEN_EDGE}, {0, WORK_Y + 1}, {Wd, -SCREEN_EDGE}, {Ht, -SCREEN_EDGE}},
    {W, {0, WORK_X + 1}, {Ht, -SCREEN_EDGE}, {Wd, -SCREEN_EDGE}, {Ht, -SCREEN_EDGE}},
    {K, {0, WORK_X + 1}, {0, WORK_Y + 1}, {0, WORK_X + 1}, {Ht, -SCREEN_EDGE - 1}},
    {K, {0, WORK_X + 2}, {0, WORK_Y + 1}, {Wd, -SCREEN_EDGE - 1}, {0, WORK_Y + 1}},
};
}  // namespace frame_rows

// z_demdy02's band reaches row 23, past the work area's top: only a frame
// under 23 rows high shows it, as the work area and the bottom edge paint
// over it on a taller one.
constexpr int32_t FULL_BAND_LAST = 23;

void paint_frame(screen_ctx *s, int32_t w, int32_t h, int32_t band_last)
{
    paint_rows(s, frame_rows::edges, w, h, band_last, 0);
    paint_rows(s, frame_rows::work, w, h);
    paint_rows(s, frame_rows::rim, w, h);
}

// The left and top edges start at the work area's first column, leaving
// column 0 alone, and the corner gives back what they painted over.
void paint_frame_repair(screen_ctx *s, int32_t w, int32_t h)
{
    paint_rows(s, frame_rows::work, w, h);
    paint_rows(s, frame_rows::edges, w, h, SCREEN_EDGE - 1, WORK_X);
    paint_rows(s, frame_rows::corner, w, h, WORK_X + 1);
    paint_rows(s, frame_rows::rim, w, h);
}

void paint_work_shadow(screen_ctx *s, int32_t w, int32_t h)
{
    paint_rows(s, frame_rows::corner, w, h, w - SCREEN_EDGE);
    paint_rows(s, std::span(frame_rows::rim).subspan(2), w, h);  // the rim's black rows
}

// ---- a dark box: z_demdy02ex (x1, y1, x2, y2) -----------------------------------------
static const bevel_row dark_box_rows[] = {
    {D, {P0, 0}, {P1, 0}, {P2, 0}, {P3, 0}},
};

void paint_dark_box(screen_ctx *s, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    paint_rows(s, dark_box_rows, x1, y1, x2, y2);
}

// ---- open list under a pressed title cell: z_demdy03 (x, y, n, k) ---------------------
// The cell's edges and the list's rows are said relative to menu_cell_box()
// and menu_list_box(). The cell's edges are those of menu.cpp's title_rows,
// here in the pressed colours; like them, the right edge starts a row above
// the cell.
static const bevel_row pressed_cell_rows[] = {
    {D, {X1, 0}, {Y1, 0}, {X2, 0}, {Y1, 0}},
    {D, {X1, 0}, {Y1, 0}, {X1, 0}, {Y2, 0}},
    {W, {X1, 0}, {Y2, 0}, {X2, 0}, {Y2, 0}},
    {W, {X2, 0}, {Y1, -1}, {X2, 0}, {Y2, 0}},
};
// The list, raised, its black shadow along the box's last column and row;
// its white left edges start on the cell's bottom row.
static const bevel_row list_rows[] = {
    {L, {X1, 0}, {Y1, 0}, {X2, -1}, {Y2, -1}},
    {W, {X1, 0}, {Y1, -1}, {X1, 0}, {Y2, -1}},
    {W, {X1, 1}, {Y1, -1}, {X1, 1}, {Y2, -2}},
    {W, {X1, 0}, {Y1, 0}, {X2, -1}, {Y1, 0}},
    {W, {X1, 0}, {Y1, 1}, {X2, -2}, {Y1, 1}},
    {D, {X2, -1}, {Y1, 1}, {X2, -1}, {Y2, -1}},
    {D, {X1, 1}, {Y2, -1}, {X2, -1}, {Y2, -1}},
    {K, {X2, 0}, {Y1, 0}, {X2, 0}, {Y2, -1}},
    {K, {X1, 0}, {Y2, 0}, {X2, 0}, {Y2, 0}},
};

void paint_open_list(screen_ctx *s, box cell, int32_t n)
{
    paint_rows(s, pressed_cell_rows, cell);
    paint_rows(s, list_rows, menu_list_box(cell, n));
}

// ---- raised panel: z_demdy04 (x, y, w, h); z_demdy05 is it with h = FOLDED_H ----------
// Relative to body_box(): a window's body is this panel.
static const bevel_row panel_rows[] = {
    {L, {X1, 0}, {Y1, 0}, {X2, 0}, {Y2, -2}},
    {W, {X1, 0}, {Y1, 0}, {X2, 0}, {Y1, 0}},
    {W, {X1, 0}, {Y1, 1}, {X2, -1}, {Y1, 1}},
    {W, {X1, 0}, {Y1, 0}, {X1, 0}, {Y2, -1}},
    {W, {X1, 1}, {Y1, 0}, {X1, 1}, {Y2, -2}},
    {D, {X1, 1}, {Y2, -1}, {X2, 0}, {Y2, -1}},
    {D, {X2, -1}, {Y1, 1}, {X2, -1}, {Y2, -1}},
    {K, {X1, 0}, {Y2, 0}, {X2, 0}, {Y2, 0}},
    {K, {X2, 0}, {Y1, 0}, {X2, 0}, {Y2, 0}},
};

void paint_panel(screen_ctx *s, int32_t x, int32_t y, int32_t w, int32_t h)
{
    paint_rows(s, panel_rows, body_box(x, y, w, h));
}

// The panel's bevel lines without its face: a window's border paints its
// face around the client area and then these.
void paint_panel_edges(screen_ctx *s, int32_t x, int32_t y, int32_t w, int32_t h)
{
    paint_rows(s, std::span(panel_rows).subspan(1), body_box(x, y, w, h));
}

// ---- fold button on a title bar: z_demdy06 up, z_demdy07 down (x, y, w) ----------------
// Relative to fold_button_box().
namespace fold_rows {
static const bevel_row up[] = {
    {L, {X1, 0}, {Y1, 0}, {X2, 0}, {Y2, 0}},
    {W, {X1, 0}, {Y1, 0}, {X2, 0}, {Y1, 0}},
    {W, {X1, 1}, {Y1, 1}, {X2, 0}, {Y1, 1}},
    {W, {X1, 0}, {Y1, 0}, {X1, 0}, {Y2, 0}},
    {W, {X1, 1}, {Y1, 0}, {X1, 1}, {Y2, 0}},
    {D, {X1, 1}, {Y2, -1}, {X2, 0}, {Y2, -1}},
    {D, {X2, -1}, {Y1, 1}, {X2, -1}, {Y2, 0}},
    {K, {X1, 0}, {Y2, 0}, {X2, 0}, {Y2, 0}},
    {K, {X2, 0}, {Y1, 0}, {X2, 0}, {Y2, 0}},
    {K, {X1, 3}, {Y1, 4}, {X2, -5}, {Y1, 4}},          // the dash
    {K, {X1, 3}, {Y1, 5}, {X2, -5}, {Y1, 5}},
};
static const bevel_row down[] = {
    {L, {X1, 0}, {Y1, 0}, {X2, 0}, {Y2, 0}},
    {K, {X1, 0}, {Y1, 0}, {X2, 0}, {Y1, 0}},
    {K, {X1, 0}, {Y1, 1}, {X1, 0}, {Y2, 0}},
    {D, {X1, 1}, {Y1, 1}, {X2, 0}, {Y1, 1}},
    {D, {X1, 1}, {Y1, 1}, {X1, 1}, {Y2, 0}},
    {W, {X1, 1}, {Y2, -1}, {X2, 0}, {Y2, -1}},
    {W, {X2, -1}, {Y1, 1}, {X2, -1}, {Y2, 0}},
    {W, {X1, 0}, {Y2, 0}, {X2, 0}, {Y2, 0}},
    {W, {X2, 0}, {Y1, 0}, {X2, 0}, {Y2, 0}},
    {K, {X1, 4}, {Y1, 4}, {X2, -4}, {Y1, 4}},          // the dash, one pixel right
    {K, {X1, 4}, {Y1, 5}, {X2, -4}, {Y1, 5}},
};
}  // namespace fold_rows

// ---- button faces: raised and sunken (fx, x, w, fy, y, h) ----------------------------------
// Relative to face_box(): (x, y) inside the client area of the window whose
// frame is at (fx, fy).
namespace face_rows {
static const bevel_row raised[] = {
    {L, {X1, 0}, {Y1, 1}, {X2, 0}, {Y2, 0}},
    {W, {X1, 0}, {Y1, 0}, {X2, -1}, {Y1, 0}},
    {W, {X1, 0}, {Y1, 1}, {X2, -2}, {Y1, 1}},
    {W, {X1, 0}, {Y1, 1}, {X1, 0}, {Y2, 0}},
    {W, {X1, 1}, {Y1, 1}, {X1, 1}, {Y2, -1}},
    {D, {X1, 1}, {Y2, -1}, {X2, -2}, {Y2, -1}},
    {D, {X2, -1}, {Y1, 1}, {X2, -1}, {Y2, -1}},
    {K, {X1, 0}, {Y2, 0}, {X2, -1}, {Y2, 0}},
    {K, {X2, 0}, {Y1, 0}, {X2, 0}, {Y2, 0}},
};
static const bevel_row sunken[] = {
    {L, {X1, 0}, {Y1, 1}, {X2, 0}, {Y2, 0}},
    {D, {X1, 0}, {Y1, 1}, {X2, -2}, {Y1, 1}},
    {D, {X1, 1}, {Y1, 1}, {X1, 1}, {Y2, -1}},
    {K, {X1, 0}, {Y1, 0}, {X2, -1}, {Y1, 0}},
    {K, {X1, 0}, {Y1, 1}, {X1, 0}, {Y2, 0}},
    {W, {X1, 1}, {Y2, -1}, {X2, -2}, {Y2, -1}},
    {W, {X2, -1}, {Y1, 1}, {X2, -1}, {Y2, -1}},
    {W, {X1, 0}, {Y2, 0}, {X2, -1}, {Y2, 0}},
    {W, {X2, 0}, {Y1, 0}, {X2, 0}, {Y2, 0}},
};
}  // namespace face_rows

// ---- the painters -------------------------------------------------------------------------

void paint_bevel_raised(screen_ctx *s, int32_t fx, int32_t x, int32_t w, int32_t fy, int32_t y, int32_t h)
{
    paint_rows(s, face_rows::raised, face_box(fx, fy, x, y, w, h));
}

// Ends on black, with no row of its own, so labels come out black.
void paint_bevel_sunken(screen_ctx *s, int32_t fx, int32_t x, int32_t w, int32_t fy, int32_t y, int32_t h)
{
    paint_rows(s, face_rows::sunken, face_box(fx, fy, x, y, w, h));
    z_kuroiro(s, 0, 0, 0);
}

TESMOR_API z_demdy02(screen_ctx *s, int32_t w, int32_t h, int32_t)
{
    if (s) paint_frame(s, w, h, FULL_BAND_LAST);
    return 0;
}

int32_t z_demdy02ex_body(screen_ctx *s, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    paint_dark_box(s, x1, y1, x2, y2);
    return 0;
}

int32_t z_demdy02exa_body(screen_ctx *s, int32_t w, int32_t h, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    paint_dark_box(s, x1, y1, x2, y2);
    // The top edge SCREEN_EDGE rows high: the menu bar's rows stay as they are.
    paint_rows(s, frame_rows::edges, w, h, SCREEN_EDGE - 1, 0);
    paint_rows(s, frame_rows::rim, w, h);
    return 0;
}

int32_t z_demdy03_body(screen_ctx *s, int32_t x, int32_t y, int32_t n, int32_t k)
{
    paint_open_list(s, menu_cell_box(x, y, k), n);
    return 0;
}

int32_t z_demdy04_body(screen_ctx *s, int32_t x, int32_t y, int32_t w, int32_t h)
{
    paint_panel(s, x, y, w, h);
    return 0;
}

TESMOR_API z_demdy05(screen_ctx *s, int32_t x, int32_t y, int32_t w)
{
    if (s) paint_panel(s, x, y, w, FOLDED_H);
    return 0;
}

TESMOR_API z_demdy06(screen_ctx *s, int32_t x, int32_t y, int32_t w)
{
    if (s) paint_rows(s, fold_rows::up, fold_button_box(x, y, w));
    return 0;
}

TESMOR_API z_demdy07(screen_ctx *s, int32_t x, int32_t y, int32_t w)
{
    if (s) paint_rows(s, fold_rows::down, fold_button_box(x, y, w));
    return 0;
}

// Arguments in script order fx, x, w, fy, y, h.
int32_t z_demdy08_body(screen_ctx *s, int32_t fx, int32_t x, int32_t w, int32_t fy, int32_t y, int32_t h)
{
    paint_bevel_raised(s, fx, x, w, fy, y, h);
    return 0;
}

int32_t z_demdy09_body(screen_ctx *s, int32_t fx, int32_t x, int32_t w, int32_t fy, int32_t y, int32_t h)
{
    paint_bevel_sunken(s, fx, x, w, fy, y, h);
    return 0;
}
