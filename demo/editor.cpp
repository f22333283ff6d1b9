// The demo's editor. The layout of its 640 x 480 screen:
//
//   menu bar       File Edit View Sprite Anim Help, along the top
//   window 1       "Tools": push, reversed and toggle buttons, theme buttons
//   window 2       "Preview": the sprite, drawn on a canvas screen with block
//                  copies and lines, copied into the window
//   window 4       "Editor": the mode tabs and the status read-out of the mode
//   window 5       "Pad": drag in it to move the sprite
//   status line    the last thing done, along the bottom
//
// The backdrop (the screen frame) is painted once and after a theme change;
// everything else is painted every frame, and the library's own erases
// clean up behind dragged windows and closed lists.
#include "editor.h"

#include <cmath>
#include <cstdio>

namespace demo {

using hostsim::arg;

constexpr int SHEET = 1, CANVAS = 2;  // screen ids beside the main screen 0
constexpr int CELL = 32, CELLS = 8;   // the sprite sheet: 8 frames of 32 x 32
constexpr int CANVAS_W = 96, CANVAS_H = 64;

struct menu_def {
    const char *title;
    const char *items[4];
    int n;
};
static const menu_def menus[] = {
    {"File", {"New", "Open", "Save", "Quit"}, 4},
    {"Edit", {"Stamp", "Clear"}, 2},
    {"View", {"Grey", "Blue", "Red", "Yellow"}, 4},
    {"Sprite", {"Next", "Previous", "First"}, 3},
    {"Anim", {"Play", "Stop", "Loop"}, 3},
    {"Help", {"About"}, 1},
};
constexpr int MENUS = sizeof menus / sizeof menus[0];

// Windows: slot, title, client size, the script's position.
struct window_def {
    int slot;
    const char *title;
    int w, h, x, y;
};
static const window_def tools = {1, "Tools", 140, 92, 9, 9};
static const window_def preview = {2, "Preview", 200, 120, 167, 9};
static const window_def panel = {4, "Editor", 304, 100, 9, 179};
static const window_def pad = {5, "Pad", 200, 100, 337, 179};

static const char *const theme_names[] = {"grey", "blue", "red", "yellow"};

editor::editor(hostsim::host &h)
    : h_(h), scr_(h.make_screen(0, WIDTH, HEIGHT)), sheet_(h.make_screen(SHEET, CELL * 4, CELL * 2)),
      canvas_(h.make_screen(CANVAS, CANVAS_W, CANVAS_H))
{
    h_.cur_screen = 0;
    mode_[0] = 1;
    paint_sheet();
}

// Eight frames of a small walker, painted with the library's own primitives.
void editor::paint_sheet()
{
    h_.cur_screen = SHEET;
    screen_ctx *s = &sheet_.ctx;
    for (int k = 0; k < CELLS; k++) {
        int x = (k % 4) * CELL, y = (k / 4) * CELL;
        h_.call("z_color", s, 24, 28, 48);
        h_.stream("z_boxf", {x, y, x + CELL - 1, y + CELL - 1});
        int step = (k % 4) - 2;                          // legs and arms swing
        h_.call("z_color", s, 255, 200, 150);
        h_.stream("z_boxf", {x + 12, y + 3, x + 19, y + 10});        // head
        h_.call("z_color", s, 60 + 24 * k, 120, 220 - 20 * k);
        h_.stream("z_boxf", {x + 11, y + 11, x + 20, y + 21});       // body
        h_.stream("z_boxf", {x + 8 - step, y + 12, x + 10 - step, y + 19});   // arms
        h_.stream("z_boxf", {x + 21 + step, y + 12, x + 23 + step, y + 19});
        h_.call("z_color", s, 230, 230, 230);
        h_.stream("z_boxf", {x + 11 + step, y + 22, x + 14 + step, y + 29});  // legs
        h_.stream("z_boxf", {x + 17 - step, y + 22, x + 20 - step, y + 29});
        h_.call("z_kuroiro", s);
        h_.call("z_pset", s, x + 14, y + 6);
        h_.call("z_pset", s, x + 17, y + 6);
    }
    h_.cur_screen = 0;
}

void editor::set_theme(int t)
{
    theme_ = t;
    repaint_ = true;
    last_ = std::string("theme ") + theme_names[t];
}

// ---- a frame -------------------------------------------------------------------------------

void editor::frame(const input &in)
{
    screen_ctx *s = &scr_.ctx;
    h_.cur_screen = 0;
    h_.call("z_mouse", in.x, in.y, WIDTH, HEIGHT);
    h_.call("z_bl_bt", in.press ? 512 : 0, in.held ? 1 : 0);
    h_.stream("z_aDDbT", {items_, xs_, ys_, folded_, hot_, drags_});
    act_on_menus();
    h_.call("z_mado_color", 0, theme_);
    if (repaint_) backdrop();

    h_.call("z_sentakukuro", s);
    status_line();
    tools_window();
    preview_window();
    editor_window();
    pad_window();
    menu_bar();
    h_.call("z_sentaku", s);

    if (playing_ && frame_no_ % 8 == 7) sprite_ = loop_ || sprite_ < CELLS - 1 ? (sprite_ + 1) % CELLS : sprite_;
    frame_no_++;
}

void editor::backdrop()
{
    h_.call("z_demdy02", &scr_.ctx, WIDTH, HEIGHT);
    repaint_ = false;
}

// Menu choices show in the item states the frame begin copied out.
void editor::act_on_menus()
{
    for (int m = 0; m < MENUS; m++)
        for (int j = 0; j < menus[m].n; j++) {
            if (items_[m * 16 + j] != 2) continue;
            h_.call("z_resetF_B", m, j);
            last_ = std::string(menus[m].title) + "/" + menus[m].items[j];
            switch (m * 16 + j) {
            case 0: stamps_ = 0, sprite_ = 0, mode_[0] = 1; break;  // File/New
            case 3: quit_ = true; break;                            // File/Quit
            case 16: stamps_ = stamps_ < 5 ? stamps_ + 1 : 5; break;
            case 17: stamps_ = 0; break;
            case 32: case 33: case 34: case 35: set_theme(j); break;
            case 48: sprite_ = (sprite_ + 1) % CELLS; break;
            case 49: sprite_ = (sprite_ + CELLS - 1) % CELLS; break;
            case 50: sprite_ = 0; break;
            case 64: playing_ = true; break;
            case 65: playing_ = false; break;
            case 66: loop_ = !loop_; break;
            default: break;
            }
        }
}

void editor::status_line()
{
    char text[160];
    snprintf(text, sizeof text, "last: %s    sprite %d    stamps %d    pad %d, %d", last_.c_str(), sprite_, stamps_,
             pad_dx_[0], pad_dy_[0]);
    h_.call("z_haiiroi", &scr_.ctx);
    h_.stream("z_boxf", {4, HEIGHT - 22, WIDTH - 5, HEIGHT - 6});
    h_.call("z_siroiro", &scr_.ctx);
    h_.stream("z_mes", {text, 8, HEIGHT - 20});
}

static void window(hostsim::host &h, const window_def &w)
{
    h.stream("z_mado", {w.title, w.slot, w.w, w.h, w.x, w.y, 0});
}

// Push, reversed and toggle buttons, and one button per theme.
void editor::tools_window()
{
    window(h_, tools);
    int i = tools.slot;
    if (h_.stream("z_mado_button", {" Stamp", i, 4, 4, 0, 0, 8, 0}) == -10) {
        stamps_ = stamps_ < 5 ? stamps_ + 1 : 5;
        clicks_++;
        last_ = "Stamp";
    }
    if (h_.stream("z_mado_button_revs", {" Clear", i, 72, 4, 0, 0, 8, 0}) == -10) {
        stamps_ = 0;
        clicks_++;
        last_ = "Clear";
    }
    int r = h_.stream("z_mado_button_o", {" Grid", i, 4, 26, 0, 0, 8, 0, 0});
    if (r == -10 || r == -11) grid_ = r == -10, last_ = grid_ ? "grid on" : "grid off";
    r = h_.stream("z_mado_button_o", {" Onion", i, 72, 26, 0, 0, 8, 0, 1});
    if (r == -10 || r == -11) onion_ = r == -10, last_ = onion_ ? "onion on" : "onion off";

    static const char *const labels[] = {"Grey", "Blue", "Red", "Yel"};
    for (int t = 0; t < 4; t++)
        if (h_.stream("z_mado_button", {labels[t], i, 4 + 34 * t, 52, 31, 0, 3, 0}) == -10) set_theme(t);
    h_.call("z_kuroiro", &scr_.ctx);
    char text[32];
    snprintf(text, sizeof text, "stamps: %d", stamps_);
    h_.stream("z_mado_mes", {text, i, 6, 74});
}

// The sprite is composed on a canvas screen, with the block copy and the
// line straight into its pixels, and the canvas copied into the window.
void editor::preview_window()
{
    window(h_, preview);
    int i = preview.slot;
    int ox = pad_dx_[0] / 8, oy = pad_dy_[0] / 8;
    ox = ox < -8 ? -8 : ox > 56 ? 56 : ox;
    oy = oy < -16 ? -16 : oy > 16 ? 16 : oy;

    h_.cur_screen = CANVAS;
    screen_ctx *c = &canvas_.ctx;
    h_.call("z_color", c, 40, 44, 70);
    h_.stream("z_boxf", {0, 0, CANVAS_W - 1, CANVAS_H - 1});
    auto cell = [](int k, int &x, int &y) { x = (k % 4) * CELL, y = (k / 4) * CELL; };
    int sx, sy;
    if (onion_) {
        cell((sprite_ + CELLS - 1) % CELLS, sx, sy);
        h_.stream("drawgcopyb", {SHEET - CANVAS, sx, sy, CELL, CELL, 56, 16});
    }
    cell(sprite_, sx, sy);
    h_.stream("drawgcopy", {SHEET - CANVAS, sx, sy, CELL, CELL, 8 + ox, 16 + oy});
    double a = frame_no_ * 0.1;
    int cx = 24 + ox, cy = 32 + oy;
    h_.stream("z_linea", {cx, cy, cx + (int)lround(26 * cos(a)), cy + (int)lround(26 * sin(a)), 0xFFD040});
    h_.stream("z_linea", {0, CANVAS_H - 1, CANVAS_W, CANVAS_H - 1, 0x80A0FF});
    if (grid_) {
        h_.call("z_haiiroii", c);
        for (int y = 8; y < CANVAS_H; y += 8) h_.stream("z_lo_line", {0, y, CANVAS_W, y});
    }
    h_.cur_screen = 0;

    h_.stream("z_mado_gcopy", {i, CANVAS, 0, 0, CANVAS_W, CANVAS_H, 8, 8});
    cell(sprite_, sx, sy);
    for (int k = 0; k < stamps_; k++) h_.stream("z_mado_gcopy", {i, SHEET, sx, sy, CELL, CELL, 8 + 36 * k, 80});
    h_.call("z_kuroiro", &scr_.ctx);
    char text[32];
    snprintf(text, sizeof text, "frame %d", sprite_ + 1);
    h_.stream("z_mado_mes", {text, i, 116, 10});
    h_.stream("z_mado_mes", {playing_ ? "playing" : "stopped", i, 116, 26});
    h_.stream("z_mado_mes", {loop_ ? "loop" : "once", i, 116, 42});
}

// The mode tabs and the status read-out of the selected mode. The tab strip
// leaves theme 0 set, so the editor's theme is set again after it.
void editor::editor_window()
{
    window(h_, panel);
    int before = mode_[0];
    h_.stream("z_mdbt01", {mode_});
    if (mode_[0] != before) last_ = mode_[0] == 1 ? "mode edit" : mode_[0] == 2 ? "mode anim" : "mode out";
    h_.call("z_mado_color", 0, theme_);
    switch (mode_[0]) {
    case 1: h_.stream("z_mdbt02", {sprite_ + 1, CELLS, 1, stamps_, onion_ ? 1 : 0}); break;
    case 2: h_.stream("z_mdbt03", {1, loop_ ? 1 : 0, CELLS, frame_no_ / 60, 1, 2}); break;
    case 3: h_.stream("z_mdbt04", {1, 2, 1, CELLS, 1}); break;
    default: break;
    }
    h_.call("z_kuroiro", &scr_.ctx);
}

// The pad reports how far the pointer travelled with the button held since
// the press inside it; the preview moves the sprite by an eighth of it.
void editor::pad_window()
{
    window(h_, pad);
    h_.stream("z_mdbt05", {pad_dx_, pad_dy_});
    char text[48];
    snprintf(text, sizeof text, "drag here: %d, %d", pad_dx_[0], pad_dy_[0]);
    h_.call("z_kuroiro", &scr_.ctx);
    h_.stream("z_mado_mes", {text, pad.slot, 8, 8});
    h_.stream("z_mado_lline", {pad.slot, 40, 30, 160, 90});
    h_.stream("z_mado_boxf", {pad.slot, 100 + pad_dx_[0] / 8, 60 + pad_dy_[0] / 8, 1, 1});
}

void editor::menu_bar()
{
    for (int m = 0; m < MENUS; m++) {
        h_.stream("z_bUt", {menus[m].title, m, menus[m].n});
        for (int j = 0; j < menus[m].n; j++) h_.stream("z_a_bUt", {menus[m].items[j], m, j});
    }
}

std::string editor::report() const
{
    std::string r;
    char line[96];
    auto add = [&](const char *fmt, auto... v) {
        snprintf(line, sizeof line, fmt, v...);
        r += line;
        r += '\n';
    };
    add("frame %d", frame_no_);
    add("theme %s", theme_names[theme_]);
    add("mode %d", mode_[0]);
    add("last %s", last_.c_str());
    add("sprite %d", sprite_);
    add("stamps %d", stamps_);
    add("clicks %d", clicks_);
    add("grid %d", grid_ ? 1 : 0);
    add("onion %d", onion_ ? 1 : 0);
    add("playing %d", playing_ ? 1 : 0);
    add("pad %d %d", pad_dx_[0], pad_dy_[0]);
    for (int i : {tools.slot, preview.slot, panel.slot, pad.slot})
        add("window %d %d %d %d", i, xs_[i], ys_[i], folded_[i]);
    return r;
}

}  // namespace demo
