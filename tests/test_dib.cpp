// The pixel exports: the line walk pixel for pixel (against a plain walk
// written here, for thousands of random lines), its byte order, and the
// block copies with their read-before-write order and clipping.
#include <random>

#include "fixture.h"

// The walk as plainly as it can be written: every step, clipped per pixel.
static pixel_set reference_walk(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int w, int h)
{
    pixel_set out;
    int64_t dx = x2 - x1, dy = y2 - y1, sx = 1, sy = 1;
    if (dx < 0) sx = -1, dx = -dx;
    if (dy < 0) sy = -1, dy = -dy;
    int64_t x = x1, y = y1, err = 0;
    auto plot = [&] {
        if (x >= 0 && x < w && y >= 0 && y < h) out.insert({(int)x, (int)y});
    };
    if (dx > dy) {
        for (int64_t i = 0; i < dx; i++) {
            plot();
            err += dy;
            x += sx;
            if (err >= dx) err -= dx, y += sy;
        }
    } else {
        for (int64_t i = 0; i < dy; i++) {
            plot();
            err += dx;
            y += sy;
            if (err >= dy) err -= dy, x += sx;
        }
    }
    return out;
}

// The same walk in closed form, one screen column (or row) at a time: at
// step k the minor axis has moved floor(k * minor / major) times. Lines of
// billions of steps can be checked this way.
static pixel_set reference_closed(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int w, int h)
{
    pixel_set out;
    int64_t dx = x2 - x1, dy = y2 - y1, sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    uint64_t adx = (uint64_t)(dx * sx), ady = (uint64_t)(dy * sy);
    if (adx > ady) {
        for (int64_t x = 0; x < w; x++) {
            int64_t k = (x - x1) * sx;
            if (k < 0 || (uint64_t)k >= adx) continue;
            int64_t y = y1 + sy * (int64_t)((uint64_t)k * ady / adx);
            if (y >= 0 && y < h) out.insert({(int)x, (int)y});
        }
    } else if (ady > 0) {
        for (int64_t y = 0; y < h; y++) {
            int64_t k = (y - y1) * sy;
            if (k < 0 || (uint64_t)k >= ady) continue;
            int64_t x = x1 + sx * (int64_t)((uint64_t)k * adx / ady);
            if (x >= 0 && x < w) out.insert({(int)x, (int)y});
        }
    }
    return out;
}

static pixel_set lit(const hostsim::screen &s)
{
    auto v = s.painted();
    return {v.begin(), v.end()};
}

TEST_F(lib, LineWritesTheWalksPixelsOnly)
{
    struct {
        int x1, y1, x2, y2;
        pixel_set expected;
    } cases[] = {
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 1}, {1, 1}}},  // the direction matters
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        {-10, 5, 10, 5, {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}}},
        {7, 7, 7, 7, {}},
    };
    for (auto &c : cases) {
        scr.clear();
        EXPECT_EQ(h.stream("z_linea", {c.x1, c.y1, c.x2, c.y2, 0xFFFFFF}), 0);
        EXPECT_EQ(lit(scr), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST_F(lib, LineColourIsWrittenLowByteFirst)
{
    const size_t W = 64, H = 48;
    h.stream("z_linea", {0, 0, 1, 0, 0xFF0000});
    const uint8_t *row0 = scr.ctx.pixels + 3 * W * (H - 1);  // script row 0 is the last in memory
    EXPECT_EQ(row0[0], 0x00);
    EXPECT_EQ(row0[1], 0x00);
    EXPECT_EQ(row0[2], 0xFF);
    h.stream("z_linea", {0, 47, 1, 47, (int32_t)0xAB123456});  // top byte ignored
    EXPECT_EQ(scr.ctx.pixels[0], 0x56);
    EXPECT_EQ(scr.ctx.pixels[1], 0x34);
    EXPECT_EQ(scr.ctx.pixels[2], 0x12);
    EXPECT_EQ(scr.ctx.pixels[3], 0x00);
    EXPECT_EQ(scr.ctx.cur_color, 0);  // the current colour is not used or changed
}

// Thousands of seeded lines, most of them partly or wholly off-screen, on
// screens of a few sizes: the same pixels as the plain walk.
TEST_F(lib, RandomLinesMatchThePlainWalk)
{
    std::mt19937 rng(20261222);
    for (auto [w, hgt] : {std::pair{4, 3}, std::pair{16, 9}, std::pair{64, 48}}) {
        auto &s = h.make_screen(1, w, hgt);
        h.cur_screen = 1;
        auto coord = [&](int extent) {
            switch (rng() % 4) {
            case 0: return (int)(rng() % (extent + 4)) - 2;              // on or next to the screen
            case 1: return (int)(rng() % (40 * extent)) - 20 * extent;   // near
            case 2: return (int)(rng() % 4001) - 2000;                   // farther
            default: return (int)(rng() % 7) - 3;
            }
        };
        for (int n = 0; n < 1500; n++) {
            int x1 = coord(w), y1 = coord(hgt), x2 = coord(w), y2 = coord(hgt);
            s.clear();
            h.stream("z_linea", {x1, y1, x2, y2, 0x808080});
            pixel_set want = reference_walk(x1, y1, x2, y2, w, hgt);
            ASSERT_EQ(reference_closed(x1, y1, x2, y2, w, hgt), want);
            ASSERT_EQ(lit(s), want) << w << "x" << hgt << ": " << x1 << "," << y1 << " -> " << x2 << "," << y2;
        }
        ASSERT_TRUE(s.guards_intact());
    }
}

// Ends anywhere in the 32-bit range: no overflow in the deltas or the error
// term, and the pixels of the walk that cross the screen.
TEST_F(lib, ExtremeLinesMatchTheClosedForm)
{
    const int32_t M = INT32_MAX, m = INT32_MIN;
    std::mt19937 rng(7);
    std::vector<std::array<int32_t, 4>> lines = {
        {m, 5, M, 5},        {M, 5, m, 5},        {-1000000000, 5, 1000000000, 5},
        {m, m, M, M},        {M, M, m, m},        {m, M, M, m},
        {5, m, 5, M},        {m, 0, M, 47},       {0, m, 63, M},
        {M, 0, m, 1},        {m, -3, M, 50},      {-3, m, 66, M},
        {m + 1, 20, M - 1, 21}, {20, 20, M, m},   {m, m, m, m},
    };
    for (int n = 0; n < 300; n++) lines.push_back({(int32_t)rng(), (int32_t)rng(), (int32_t)rng(), (int32_t)rng()});
    for (int n = 0; n < 300; n++)  // one end on the screen, the other far away
        lines.push_back({(int32_t)(rng() % 64), (int32_t)(rng() % 48), (int32_t)rng(), (int32_t)rng()});
    for (auto &l : lines) {
        scr.clear();
        h.stream("z_linea", {l[0], l[1], l[2], l[3], 0xFFFFFF});
        ASSERT_EQ(lit(scr), reference_closed(l[0], l[1], l[2], l[3], 64, 48))
            << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3];
    }
    EXPECT_TRUE(scr.guards_intact());
}

// ---- block copies ------------------------------------------------------------------

// The copy in its plain pixel order, restricted to pixels whose source and
// destination both lie inside their screens.
static void reference_copy(hostsim::screen &dst, hostsim::screen &src, int sx, int sy, int w, int hgt, int dx, int dy)
{
    for (int i = 0; i < hgt; i++)
        for (int j = 0; j < w; j++) {
            int64_t x0 = (int64_t)sx + j, y0 = (int64_t)sy + i, x1 = (int64_t)dx + j, y1 = (int64_t)dy + i;
            if (x0 < 0 || y0 < 0 || x0 >= src.w() || y0 >= src.h()) continue;
            if (x1 < 0 || y1 < 0 || x1 >= dst.w() || y1 >= dst.h()) continue;
            dst.set_pixel((int)x1, (int)y1, src.pixel((int)x0, (int)y0));
        }
}

static void fill_pattern(hostsim::screen &s, int seed)
{
    for (int y = 0; y < s.h(); y++)
        for (int x = 0; x < s.w(); x++) s.set_pixel(x, y, rgb(x * 7 + seed, y * 13 + seed, (x ^ y) + seed));
}

static std::vector<uint8_t> bytes_of(const hostsim::screen &s)
{
    GdiFlush();
    return {s.ctx.pixels, s.ctx.pixels + 3 * s.w() * s.h()};
}

TEST_F(lib, OverlappingCopyReadsEachPixelAfterTheStepBeforeWroteIt)
{
    for (const char *name : {"drawgcopy", "drawgcopyb"}) {
        for (int x = 0; x < 4; x++) scr.set_pixel(x, 0, rgb(10 * x + 1, 2, 3));
        EXPECT_EQ(h.stream(name, {0, 0, 0, 3, 1, 1, 0}), 0);
        for (int x = 0; x < 4; x++) EXPECT_EQ(scr.pixel(x, 0), rgb(1, 2, 3)) << name << x;
    }
}

TEST_F(lib, BothCopiesGiveThePixelOrderResultClippedToBothScreens)
{
    std::mt19937 rng(99);
    auto r = [&](int lo, int hi) { return lo + (int)(rng() % (uint32_t)(hi - lo + 1)); };
    for (int n = 0; n < 400; n++) {
        bool same = n % 2 == 0;
        auto &a = h.make_screen(1, 24, 10), &b = h.make_screen(2, 16, 12);
        fill_pattern(a, 1);
        fill_pattern(b, 50);
        hostsim::screen &dst = a, &src = same ? a : b;
        int sx = r(-20, 30), sy = r(-12, 14), w = r(-2, 30), hgt = r(-2, 14), dx = r(-20, 30), dy = r(-12, 14);
        if (n % 10 == 0) sx = dx + r(1, 3), sy = dy;  // copies along one row
        h.cur_screen = 1;
        h.stream(n % 4 < 2 ? "drawgcopy" : "drawgcopyb", {same ? 0 : 1, sx, sy, w, hgt, dx, dy});
        auto got = bytes_of(dst);

        // The other export on the same start, then the plain reference.
        fill_pattern(a, 1);
        fill_pattern(b, 50);
        h.stream(n % 4 < 2 ? "drawgcopyb" : "drawgcopy", {same ? 0 : 1, sx, sy, w, hgt, dx, dy});
        ASSERT_EQ(bytes_of(dst), got);
        fill_pattern(a, 1);
        fill_pattern(b, 50);
        reference_copy(dst, src, sx, sy, w, hgt, dx, dy);
        ASSERT_EQ(bytes_of(dst), got) << (same ? "same" : "across") << " s " << sx << "," << sy << " " << w << "x"
                                      << hgt << " d " << dx << "," << dy;
        ASSERT_TRUE(a.guards_intact() && b.guards_intact());
    }
}

TEST_F(lib, CopiesOfNoSizeOrFromNoScreenCopyNothing)
{
    fill_pattern(scr, 3);
    auto before = bytes_of(scr);
    const std::vector<arg> cases[] = {
        {0, 0, 0, 0, 5, 10, 10},  {0, 0, 0, 5, 0, 10, 10},  {0, 0, 0, -5, 5, 10, 10},
        {0, 0, 0, 5, INT32_MIN, 10, 10}, {4, 0, 0, 5, 5, 10, 10},  // offset 4 names no screen
        {0, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN},
    };
    for (auto &c : cases) {
        for (const char *name : {"drawgcopy", "drawgcopyb"}) {
            EXPECT_EQ(h.stream(name, c), 0);
            ASSERT_EQ(bytes_of(scr), before) << name;
        }
    }
    EXPECT_TRUE(scr.guards_intact());
}

// A copy onto itself at the same place is the one overlap with no distance
// between source and destination. It must return with the screen as it was;
// each call runs on a thread of its own, so one that never returns fails
// the test in seconds instead of hanging the run.
struct copy_call {
    hostsim::host *h;
    const char *name;
    std::vector<arg> args;
};

static DWORD WINAPI run_copy(void *p)
{
    auto *c = (copy_call *)p;
    c->h->stream(c->name, c->args);
    return 0;
}

static bool returns_in_time(copy_call &c)
{
    HANDLE t = CreateThread(nullptr, 0, run_copy, &c, 0, nullptr);
    if (!t) return false;
    bool done = WaitForSingleObject(t, 10000) == WAIT_OBJECT_0;
    if (!done) TerminateThread(t, 1);  // it spins in the copy, holding nothing
    CloseHandle(t);
    return done;
}

TEST_F(lib, CopyOntoItselfAtTheSamePlaceChangesNothing)
{
    fill_pattern(scr, 5);
    auto before = bytes_of(scr);
    const std::vector<arg> cases[] = {
        {0, 0, 0, 64, 48, 0, 0},      // the whole screen
        {0, 10, 7, 20, 5, 10, 7},     // a block inside it
        {0, -5, -3, 30, 30, -5, -3},  // a block clipped at the top left
        {0, 63, 47, 9, 9, 63, 47},    // its last pixel only
    };
    for (auto &c : cases)
        for (const char *name : {"drawgcopy", "drawgcopyb"}) {
            copy_call call{&h, name, c};
            ASSERT_TRUE(returns_in_time(call)) << name << " did not return";
            ASSERT_EQ(bytes_of(scr), before) << name;
        }
    EXPECT_TRUE(scr.guards_intact());
}
