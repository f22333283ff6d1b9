// The gallery: one small picture of each widget kind, for the export
// reference. Each is painted by a freshly loaded library, so no picture
// depends on another. The guide's pictures are painted from its own blocks
// (demo.exe --docs).
#include <cstdio>
#include <string>

#include "hostsim.h"

using hostsim::arg;
using hostsim::script_array;

bool write_screen(const std::string &path, const hostsim::screen &s);

namespace {

// Everything one picture needs: a host, a screen and the arrays for its frames. The host must stay
// declared before the screen reference, because members are built in declaration order and the
// constructor gets the screen from the host. The arrays live as long as the sheet, so what one
// frame leaves in them is there for the next.
struct sheet {
    hostsim::host h;
    hostsim::screen &s;
    script_array items{1024}, xs{64}, ys{64}, folded{64}, hot{64}, drags{128};

    sheet(int w, int hgt) : s(h.make_screen(0, w, hgt))
    {
        h.call("z_haiiroi", &s.ctx);
        h.stream("z_boxf", {0, 0, w - 1, hgt - 1});
    }
    // One frame's opening; erase = false leaves out z_sentakukuro, as a
    // script that forgets it does.
    void frame(int x, int y, bool press = false, bool held = false, bool erase = true)
    {
        // The pointer and button go in before z_aDDbT hands over the arrays; the widget calls come
        // after this method. press stands for the one frame in which the button goes down and held
        // for the frames it stays down, so a drag passes both once and then held alone.
        h.call("z_mouse", x, y, s.w(), s.h());
        h.call("z_bl_bt", press ? 512 : 0, held ? 1 : 0);
        h.stream("z_aDDbT", {items, xs, ys, folded, hot, drags});
        if (erase) h.call("z_sentakukuro", &s.ctx);
    }
    bool save(const std::string &dir, const char *name) { return write_screen(dir + "\\" + name, s); }
};

bool window_pictures(const std::string &dir)
{
    // Each block makes a sheet of its own, destroyed at the closing brace, so no state passes
    // between pictures. ok gathers the results with &=, so a failed save does not keep the later
    // pictures in this function from being painted.
    bool ok = true;
    {
        sheet p(240, 150);
        // (500, 500) lies outside the 240 by 150 screen, so the pointer rests on no widget in this
        // picture.
        p.frame(500, 500);
        p.h.stream("z_mado", {"Window", 0, 200, 100, 7, 0, 0});
        p.h.stream("z_mado_mes", {"the client area", 0, 10, 10});
        p.h.stream("z_mado_button", {" Button", 0, 10, 40, 0, 0, 6, 0});
        ok &= p.save(dir, "window.png");
    }
    {
        sheet p(240, 50);
        // The 64 is a size in bytes, which gives 16 elements. Element 0 belongs to window 0, and
        // the array is handed over before the frame opens so that z_mado finds the window already
        // folded.
        script_array f{64};
        f[0] = 1;
        p.h.call("z_bl_mia", f.var());
        p.frame(500, 500);
        p.h.stream("z_mado", {"Folded window", 0, 200, 100, 7, 0, 0});
        ok &= p.save(dir, "window-folded.png");
    }
    {
        // Pressed on the title bar with the button held, then moved: the
        // window stays, its outline follows the pointer.
        sheet p(320, 200);
        p.frame(60, 28);
        p.h.stream("z_mado", {"Dragged", 0, 160, 60, 7, 0, 0});
        p.frame(60, 28, true, true);
        p.h.stream("z_mado", {"Dragged", 0, 160, 60, 7, 0, 0});
        p.h.call("z_sentaku", &p.s.ctx);
        // The pointer has moved by (70, 62) from the press at (60, 28). press is false and held is
        // true, which makes this a continued drag and not a new click.
        p.frame(130, 90, false, true);
        p.h.stream("z_mado", {"Dragged", 0, 160, 60, 7, 0, 0});
        p.h.call("z_sentaku", &p.s.ctx);
        ok &= p.save(dir, "outline.png");
    }
    {
        // Push raised, push in its click frame, reversed, toggle on.
        sheet p(332, 80);
        auto buttons = [&] {
            p.h.stream("z_mado", {"Buttons", 0, 290, 36, 7, 0, 0});
            p.h.stream("z_mado_button", {" Push", 0, 4, 8, 0, 0, 8, 0});
            p.h.stream("z_mado_button", {" Pressed", 0, 76, 8, 0, 0, 8, 0});
            p.h.stream("z_mado_button_revs", {" Reversed", 0, 148, 8, 0, 0, 8, 0});
            p.h.stream("z_mado_button_o", {" Toggle on", 0, 220, 8, 0, 0, 8, 0, 0});
        };
        p.frame(250, 53);
        buttons();
        p.frame(250, 53, true, true);  // the toggle turns on
        buttons();
        // The toggle was turned on one frame earlier in the same sheet. A fresh sheet here would
        // lose that, and the picture could not show it on beside the pressed button.
        p.frame(110, 53, true, true);  // the push button in its click frame
        buttons();
        ok &= p.save(dir, "buttons.png");
    }
    return ok;
}

bool menu_picture(const std::string &dir)
{
    sheet p(400, 140);
    p.h.call("z_demdy02", &p.s.ctx, 400, 140);
    const char *titles[] = {"File", "Edit", "View"};
    const char *edit_items[] = {"Undo", "Cut", "Copy", "Paste"};
    auto bar = [&] {
        for (int m = 0; m < 3; m++) {
            p.h.stream("z_bUt", {titles[m], m, m == 1 ? 4 : 2});
            for (int j = 0; j < (m == 1 ? 4 : 2); j++) p.h.stream("z_a_bUt", {m == 1 ? edit_items[j] : "Item", m, j});
        }
    };
    p.frame(90, 8, true);
    bar();
    p.frame(100, 46);
    bar();
    return p.save(dir, "menu.png");
}

bool editor_pictures(const std::string &dir)
{
    bool ok = true;
    const char *names[] = {"editor-edit.png", "editor-anim.png", "editor-out.png"};
    for (int mode = 1; mode <= 3; mode++) {
        sheet p(332, 150);
        // One 32-bit element, which holds the mode for z_mdbt01. The mode also picks the panel
        // call below and the file name, so mode 2 goes to z_mdbt03 and names[1], editor-anim.png.
        script_array m{4};
        m[0] = mode;
        p.frame(500, 500);
        p.h.stream("z_mado", {"Editor", 4, 304, 100, 7, 0, 0});
        p.h.stream("z_mdbt01", {m});
        if (mode == 1) p.h.stream("z_mdbt02", {3, 8, 1, 2, 1});
        if (mode == 2) p.h.stream("z_mdbt03", {1, 1, 8, 12, 1, 2});
        if (mode == 3) p.h.stream("z_mdbt04", {4, 3, 1, 8, 1});
        ok &= p.save(dir, names[mode - 1]);
    }
    return ok;
}

bool bevel_pictures(const std::string &dir)
{
    bool ok = true;
    {
        sheet p(440, 130);
        screen_ctx *c = &p.s.ctx;
        p.h.call("z_haiiro", c);
        p.h.stream("z_boxf", {0, 0, 439, 129});
        p.h.stream("z_demdy04", {8, 8, 60, 60});           // raised panel
        p.h.call("z_demdy05", c, 90, 8, 100);              // bar
        p.h.call("z_demdy06", c, 90, 40, 30);              // fold button, up
        p.h.call("z_demdy07", c, 130, 40, 30);             // and pressed
        p.h.stream("z_demdy08", {200, 0, 63, 0, -11, 15});  // button faces at (200 + 4, 8)
        p.h.stream("z_demdy09", {200, 0, 63, 0, 19, 15});
        p.h.stream("z_demdy02ex", {90, 70, 190, 110});     // dark box
        p.h.stream("z_demdy03", {290, 0, 3, 0});           // open list, 4 rows
        ok &= p.save(dir, "bevels.png");
    }
    {
        sheet p(200, 120);
        p.h.call("z_demdy02", &p.s.ctx, 200, 120);
        ok &= p.save(dir, "screen-frame.png");
    }
    return ok;
}

bool primitive_pictures(const std::string &dir)
{
    sheet p(320, 130);
    screen_ctx *c = &p.s.ctx;
    p.h.call("z_haiiro", c);
    p.h.stream("z_boxf", {0, 0, 319, 129});
    const char *colours[] = {"z_siroiro", "z_kuroiro", "z_haiiroii", "z_aoiro", "z_kiiroiro",
                             "z_akairo", "z_midoriiro", "z_murasakiiro", "z_haiiro", "z_haiiroi"};
    // The swatches are 16 pixels wide and start every 20, so i = 3 fills x from 68 to 83 and
    // leaves 4 pixels before the next.
    for (int i = 0; i < 10; i++) {
        p.h.call(colours[i], c);
        p.h.stream("z_boxf", {8 + 20 * i, 8, 23 + 20 * i, 23});
    }
    p.h.call("z_kuroiro", c);
    p.h.stream("z_lline", {8, 34, 70, 70});
    p.h.stream("z_lo_boxf", {80, 34, 150, 70});
    p.h.stream("z_lo_line", {160, 34, 300, 34});
    for (int i = 0; i < 12; i++) p.h.call("z_pset", c, 160 + 6 * i, 44);
    p.h.stream("z_mes", {"z_mes: text in the current colour", 160, 52});
    for (int i = 0; i < 8; i++) p.h.stream("z_linea", {40, 120, 8 + 9 * i, 80, 0x2040C0 + 0x200000 * i});
    p.h.stream("z_gcopy", {0, 8, 8, 100, 16, 120, 90});
    return p.save(dir, "primitives.png");
}

}  // namespace

int gallery(const std::string &dir)
{
    // The && stops at the first group that reports a failure, so the groups after it are not
    // painted, unlike the pictures inside one group, which are all tried.
    bool ok = window_pictures(dir) && menu_picture(dir) && editor_pictures(dir) && bevel_pictures(dir) &&
              primitive_pictures(dir);
    if (ok) printf("demo: gallery written to %s\n", dir.c_str());
    return ok ? 0 : 1;
}
