// The inspector (TESMOR_INSPECT): each zone it draws is held to the hit test
// it stands for, a run with it on is a run with it off to the byte, its
// window opens beside the screen's, freezes on a click and goes with the
// library, and the library loads, unloads and loads again with it.
#include "picture.h"

#include <cstdlib>
#include <thread>

#include "hooks.h"
#include "inspect/inspect.h"

// TESMOR_INSPECT as the next library to load reads it, and back as it was.
struct inspect_env {
    explicit inspect_env(const char *value)
    {
        const char *now = getenv("TESMOR_INSPECT");
        had = now != nullptr;
        if (had) before = now;
        SetEnvironmentVariableA("TESMOR_INSPECT", value);
    }
    ~inspect_env() { SetEnvironmentVariableA("TESMOR_INSPECT", had ? before.c_str() : nullptr); }
    bool had = false;
    std::string before;
};

// The inspector's block in a loaded library, by its section's name.
static const inspect_view *view_of(HMODULE module)
{
    auto *base = (uint8_t *)module;
    auto *nt = (IMAGE_NT_HEADERS32 *)(base + ((IMAGE_DOS_HEADER *)base)->e_lfanew);
    IMAGE_SECTION_HEADER *section = IMAGE_FIRST_SECTION(nt);
    for (int k = 0; k < nt->FileHeader.NumberOfSections; k++, section++)
        if (!memcmp(section->Name, ".tminsp", 8)) {
            auto *v = (const inspect_view *)(base + section->VirtualAddress);
            if (!memcmp(v->magic, "tminsp", 7) && v->zone_bytes == sizeof(drawn_zone)) return v;
        }
    return nullptr;
}

static void pump()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

constexpr uint32_t BACKGROUND = rgb(0, 128, 128);

// A script's frame over every kind of zone: window 2 with a push and a
// toggle button, the editor's window 4 with its tabs, the pad's window 5,
// and menu 1 of three items.
struct scene {
    static constexpr int W = 640, H = 480;
    explicit scene(const char *inspect) : env(inspect) {}
    inspect_env env;
    hostsim::host h;
    hostsim::screen &s = h.make_screen(0, W, H, true);
    script_array items{TESMOR_ITEM_STATE_BYTES}, xs{TESMOR_WIN_ARRAY_BYTES}, ys{TESMOR_WIN_ARRAY_BYTES},
        folded{TESMOR_WIN_ARRAY_BYTES}, hot{TESMOR_WIN_ARRAY_BYTES}, drags{TESMOR_DRAG_PAIR_BYTES};
    script_array mode{4}, dx{4}, dy{4}, unfold{TESMOR_WIN_ARRAY_BYTES};
    std::vector<int32_t> results;  // every call's, in order

    int32_t keep(int32_t r) { return results.push_back(r), r; }
    int32_t begin() { return keep(h.stream("z_aDDbT", {items, xs, ys, folded, hot, drags})); }

    struct outcome {
        int32_t button, toggle;
    };
    outcome frame(int x, int y, bool press = false, bool held = false)
    {
        s.clear(BACKGROUND);
        keep(h.call("z_mouse", x, y, W, H));
        keep(h.call("z_bl_bt", press ? 512 : 0, held ? 1 : 0));
        begin();
        keep(h.call("z_sentakukuro", &s.ctx));
        keep(h.stream("z_mado", {"two", 2, 100, 50, 40, 200, 0}));
        outcome o;
        o.button = keep(h.stream("z_mado_button", {"push", 2, 10, 5, 0, 0, 0, 0}));
        o.toggle = keep(h.stream("z_mado_button_o", {"toggle", 2, 10, 25, 40, 15, 0, 0, 3}));
        keep(h.stream("z_mado", {"editor", 4, 200, 40, 300, 40, 0}));
        keep(h.stream("z_mdbt01", {mode}));
        keep(h.stream("z_mado", {"pad", 5, 319, 320, 260, 130, 0}));
        keep(h.stream("z_mdbt05", {dx, dy}));
        keep(h.stream("z_bUt", {"menu", 1, 3}));
        for (int j = 0; j < 3; j++) keep(h.stream("z_a_bUt", {"item", 1, j}));
        keep(h.call("z_sentaku", &s.ctx));
        pump();
        return o;
    }
    const inspect_view *view() { return view_of(h.module()); }
};

struct inspected : ::testing::Test {
    scene t{"1"};
};

// Whether the zone's part reacts with the pointer at (x, y); each probe
// leaves the scene as it found it. A press comes a frame after the pointer
// got there: the window it left may be a higher slot, which stays hot until
// the frame's last z_mado.
static bool hits(scene &t, const drawn_zone &z, int x, int y)
{
    switch (z.kind) {
    case ZONE_WINDOW:
        t.frame(x, y);
        t.begin();
        return t.hot[z.slot] == 1;
    case ZONE_TITLE: {  // a press with hold grabs; released where it was, it drops in place
        t.frame(x, y, true, true);
        t.begin();
        bool grabbed = t.drags[2 * z.slot] == 1;
        for (int k = 0; k < 4; k++) t.frame(x, y);
        return grabbed;
    }
    case ZONE_FOLD: {
        t.frame(x, y, true);
        t.begin();
        bool flipped = t.folded[z.slot] == 1;
        t.h.call("z_bl_mia", t.unfold.var());
        return flipped;
    }
    case ZONE_BUTTON: return t.frame(x, y), t.frame(x, y, true).button == -10;
    case ZONE_TOGGLE: {
        t.frame(x, y);
        int32_t r = t.frame(x, y, true).toggle;
        return r == -10 || r == -11;
    }
    case ZONE_TAB:
        t.mode[0] = 0;
        t.frame(x, y);
        t.frame(x, y, true);
        return t.mode[0] == z.item;
    case ZONE_PAD: {  // pressed at the pad's middle, then held at (x, y)
        int cx = (z.b.x1 + z.b.x2) / 2, cy = (z.b.y1 + z.b.y2) / 2;
        t.frame(cx, cy, true, true);
        t.frame(x, y, false, true);
        bool moved = t.dx[0] == x - cx && t.dy[0] == y - cy;
        t.frame(cx, cy);
        return moved;
    }
    case ZONE_MENU_TITLE: {  // the lit title's top edge is white
        t.frame(x, y);
        box c = menu_cell_box(1, 0, z.slot);
        return t.s.pixel(c.x1 + 10, 0) == WHITE;
    }
    case ZONE_MENU_ITEM:
        t.frame(x, y);
        t.begin();
        return t.items[16 * z.slot + z.item] == 1;
    default: ADD_FAILURE() << "zone kind " << z.kind << " has no hit test here"; return false;
    }
}

TEST_F(inspected, EveryDrawnZoneIsItsHitTest)
{
    t.frame(0, 470);
    t.frame(97, 9, true);  // opens menu 1
    t.frame(0, 470);
    const inspect_view *v = t.view();
    ASSERT_TRUE(v && v->window) << "the inspector did not open";
    std::vector<drawn_zone> zones(v->zone, v->zone + v->zones);
    std::set<int32_t> kinds;
    for (const drawn_zone &z : zones) kinds.insert(z.kind);
    for (int32_t k : {ZONE_WINDOW, ZONE_TITLE, ZONE_FOLD, ZONE_BUTTON, ZONE_TOGGLE, ZONE_TAB, ZONE_PAD,
                      ZONE_MENU_TITLE, ZONE_MENU_ITEM})
        EXPECT_TRUE(kinds.count(k)) << "no zone of kind " << k << " drawn";

    // The list's items first, while it is open; then the rest, with it closed.
    std::stable_partition(zones.begin(), zones.end(), [](const drawn_zone &z) { return z.kind == ZONE_MENU_ITEM; });
    bool closed = false;
    for (const drawn_zone &z : zones) {
        if (z.kind == ZONE_OUTLINE || z.kind == ZONE_OLD_PLACE) continue;
        if (z.kind != ZONE_MENU_ITEM && !closed) t.frame(630, 470, true), t.frame(630, 470), closed = true;
        box b = z.b;
        int mx = (b.x1 + b.x2) / 2, my = (b.y1 + b.y2) / 2;
        struct {
            int x, y;
            bool in;
        } probes[] = {
            {b.x1, my, true}, {b.x1 - 1, my, false}, {b.x2, my, true}, {b.x2 + 1, my, false},
            {mx, b.y1, true}, {mx, b.y1 - 1, false}, {mx, b.y2, true}, {mx, b.y2 + 1, false},
        };
        for (auto &p : probes)
            EXPECT_EQ(hits(t, z, p.x, p.y), p.in) << "zone kind " << z.kind << " slot " << z.slot << " item " << z.item
                                                  << " drawn " << b.x1 << "," << b.y1 << " to " << b.x2 << "," << b.y2
                                                  << ", the pointer at " << p.x << "," << p.y;
    }
}

// A drag under way shows its outline, and the old place once it is dropped.
TEST_F(inspected, TheDragShowsItsOutlineAndOldPlace)
{
    t.frame(80, 230);
    t.frame(80, 230, true, true);  // window 2's title bar
    t.frame(90, 236, false, true);
    auto has = [&](int32_t kind) {
        const inspect_view *v = t.view();
        for (uint32_t k = 0; k < v->zones; k++)
            if (v->zone[k].kind == kind) return true;
        return false;
    };
    EXPECT_TRUE(has(ZONE_OUTLINE));
    t.frame(90, 236);
    EXPECT_TRUE(has(ZONE_OLD_PLACE));
}

// Its window: titled, owned by the screen's window, painted at every
// z_sentaku, frozen by a click and thawed by the next.
TEST_F(inspected, ItsWindowFreezesOnAClick)
{
    t.frame(10, 10);
    const inspect_view *v = t.view();
    HWND w = v->window;
    char title[40] = "";
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ(title, "tesmor inspector");
    EXPECT_EQ(GetWindow(w, GW_OWNER), t.s.hwnd);
    EXPECT_NE(GetActiveWindow(), w);
    uint32_t views = v->views;
    t.frame(11, 10);
    EXPECT_EQ(v->views, views + 1);
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    t.frame(12, 10);
    t.frame(13, 10);
    EXPECT_EQ(v->views, views + 1) << "frozen, the view stays";
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    t.frame(14, 10);
    EXPECT_EQ(v->views, views + 2);
    // The copy is the screen as the frame left it: its background, at 1:1.
    GdiFlush();
    auto at = [&](int x, int y) {
        const uint8_t *p = v->bits + ((size_t)(v->copy_y + y) * (size_t)v->stride + (size_t)(v->copy_x + x) * 4);
        return rgb(p[2], p[1], p[0]);
    };
    EXPECT_EQ(at(630, 470), BACKGROUND);
    EXPECT_EQ(at(630, 470), t.s.pixel(630, 470));
    ASSERT_EQ(at(10, 470), BACKGROUND);
    // WM_PAINT puts the latest view back.
    HDC dc = GetDC(w);
    RECT all = {0, 0, v->w, v->h};
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ReleaseDC(w, dc);
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    dc = GetDC(w);
    COLORREF shown = GetPixel(dc, v->copy_x + 10, v->copy_y + 470);  // a point on the display
    ReleaseDC(w, dc);
    EXPECT_EQ(shown, BACKGROUND);
}

// A screen larger than 800 x 600 is shown at half its size.
TEST(inspector_large, HalvesTheCopy)
{
    inspect_env on("1");
    hostsim::host h;
    hostsim::screen &s = h.make_screen(0, 1024, 768, true);
    script_array a{TESMOR_ITEM_STATE_BYTES}, b{64}, c{64}, d{64}, e{64}, f{128};
    s.clear(BACKGROUND);
    h.call("z_mouse", 900, 700, 1024, 768);
    h.stream("z_aDDbT", {a, b, c, d, e, f});
    h.call("z_akairo", &s.ctx);
    h.stream("z_boxf", {800, 600, 1000, 700});
    h.call("z_sentaku", &s.ctx);
    const inspect_view *v = view_of(h.module());
    ASSERT_TRUE(v && v->window);
    EXPECT_EQ(v->scale, 2);
    GdiFlush();
    auto at = [&](int x, int y) {
        const uint8_t *p = v->bits + ((size_t)(v->copy_y + y) * (size_t)v->stride + (size_t)(v->copy_x + x) * 4);
        return rgb(p[2], p[1], p[0]);
    };
    EXPECT_EQ(at(450, 325), rgb(255, 0, 0));
    EXPECT_EQ(at(300, 200), BACKGROUND);
}

// With the checks on too, the frame's findings come with its view.
TEST(inspector_checked, ShowsTheFramesFindings)
{
    SetEnvironmentVariableA("TESMOR_CHECK", "1");
    {
        scene t("1");
        t.frame(10, 10);
        t.frame(10, 10);
        EXPECT_EQ(t.view()->findings, 0u) << "the scene is a script without mistakes";
        t.s.clear(BACKGROUND);
        t.keep(t.h.call("z_mouse", 10, 10, scene::W, scene::H));
        t.keep(t.h.call("z_bl_bt", 0, 0));
        t.begin();
        t.h.stream("z_mado_boxf", {2, 0, 0, 5, 5});  // before its window's z_mado
        t.h.call("z_sentaku", &t.s.ctx);
        EXPECT_GT(t.view()->findings, 0u);
    }
    SetEnvironmentVariableA("TESMOR_CHECK", nullptr);
}

// Off, nothing opens, whatever the value that says so.
TEST(inspector_off, NoWindowOpens)
{
    for (const char *value : {"", "0"}) {
        scene t(value);
        t.frame(10, 10);
        const inspect_view *v = t.view();
        ASSERT_TRUE(v);
        EXPECT_FALSE(v->window) << "TESMOR_INSPECT=" << value;
        EXPECT_EQ(v->views, 0u);
    }
}

// A gesture through every part, with a drag and an open menu.
static void gestures(scene &t)
{
    struct step {
        int x, y;
        bool press, held;
    } steps[] = {
        {0, 470, false, false},   {97, 9, true, false},      {100, 48, false, false},  {100, 48, true, false},
        {80, 252, false, false},  {80, 252, true, false},    {80, 272, true, false},   {80, 230, false, false},
        {80, 230, true, true},    {100, 244, false, true},   {120, 260, false, true},  {120, 260, false, false},
        {120, 260, false, false}, {120, 260, false, false},  {330, 86, false, false},  {330, 86, true, false},
        {400, 300, true, true},   {420, 320, false, true},   {420, 320, false, false}, {630, 9, false, false},
        {3, 3, true, false},
    };
    for (const step &s : steps) t.frame(s.x, s.y, s.press, s.held);
}

// On or off, every result and every pixel of the screen and of its window
// is the same; and the library loads, unloads and loads again with it on.
TEST(inspector_on_off, ResultsAndScreensAreTheSame)
{
    std::vector<int32_t> results[3];
    std::vector<uint32_t> pixels[3];
    const char *values[] = {"0", "1", "1"};
    for (int k = 0; k < 3; k++) {
        scene t(values[k]);
        gestures(t);
        results[k] = t.results;
        pixels[k] = t.s.pixels();
        if (k > 0) {
            const inspect_view *v = t.view();
            ASSERT_TRUE(v->window) << "load " << k;
            EXPECT_GT(v->views, 10u);
        }
        EXPECT_TRUE(t.s.guards_intact() && t.s.record_intact());
    }
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(results[2], results[0]);
    EXPECT_TRUE(pixels[1] == pixels[0]);
    EXPECT_TRUE(pixels[2] == pixels[0]);
}

// FreeLibrary takes the window and its class with it.
TEST(inspector_unload, TakesItsWindowAndClass)
{
    HINSTANCE was;
    HWND w;
    {
        scene t("1");
        t.frame(10, 10);
        was = t.h.module();
        w = t.view()->window;
        ASSERT_TRUE(IsWindow(w));
    }
    EXPECT_FALSE(IsWindow(w));
    WNDCLASSA wc;
    EXPECT_FALSE(GetClassInfoA(was, "tesmor_inspector", &wc));
}

// Freed from a thread that is not the window's, the library leaves a window
// that no longer calls into it and closes when its own thread pumps.
TEST(inspector_unload, FromAnotherThread)
{
    auto *t = new scene("1");
    t->frame(10, 10);
    HWND w = t->view()->window;
    ASSERT_TRUE(IsWindow(w));
    std::thread([t] { delete t; }).join();
    pump();
    EXPECT_FALSE(IsWindow(w));
}

// It allocates nothing, frame after frame.
TEST_F(inspected, AllocatesNothing)
{
    t.frame(10, 10);
    ASSERT_TRUE(hooks::count_heap(t.h.module(), true));
    hooks::allocations = 0;
    for (int k = 0; k < 200; k++) t.frame(k % 300, 100 + k % 50, k % 7 == 0, k % 5 == 0);
    hooks::count_heap(t.h.module(), false);
    EXPECT_EQ(hooks::allocations, 0);
}
