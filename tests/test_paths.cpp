// The two paint paths side by side: the library as it loads (writing fills
// and text straight into the pixels where that gives GDI's result) and a
// second copy of it loaded with TESMOR_PAINT=gdi. Both get the same calls
// on screens alike in every way, and must paint the same pixels. Where the
// direct path must step aside, the count of the fills and texts that reach
// GDI shows that it did.
#include <cstdio>
#include <random>
#include <string>

#include "hooks.h"
#include "picture.h"

struct side {
    hostsim::host h;
    hostsim::screen &s, &src;
    script_array items{1024}, xs{64}, ys{64}, folded{64}, hot{64}, drags{128}, mode{4};
    explicit side(hostsim::host::paint p) : h(p), s(h.make_screen(0, 160, 120)), src(h.make_screen(1, 48, 40)) {}
};

struct paths : ::testing::Test {
    std::unique_ptr<side> fast{new side(hostsim::host::paint::direct)}, gdi{new side(hostsim::host::paint::gdi)};

    // The same step on both sides.
    void both(const std::function<void(side &)> &step)
    {
        step(*fast);
        step(*gdi);
    }
    int differing() const
    {
        size_t bytes = (size_t)3 * fast->s.w() * fast->s.h();
        if (memcmp(fast->s.ctx.pixels, gdi->s.ctx.pixels, bytes) == 0) return 0;
        return differing_pixels(fast->s, gdi->s);
    }
    void SetUp() override
    {
        both([](side &p) {
            p.s.clear(UNTOUCHED);
            for (int y = 0; y < p.src.h(); y++)
                for (int x = 0; x < p.src.w(); x++) p.src.set_pixel(x, y, rgb(x * 5, y * 6, 77));
        });
    }
    // The host puts a font of its own into both screens' DCs.
    void use_font(HFONT f)
    {
        both([f](side &p) { SelectObject(p.s.ctx.buffer_dc, f); });
    }
};

// ---- random sequences of every painting export --------------------------------------------

struct call {
    const char *name;
    bool stream;
    std::vector<int32_t> ints;
    const char *text;
};

static const char *const words[] = {" OK", "Cancel", "File", "   edit", "Allani -2147483648", "x", "",
                                    "The quick brown fox", "Patrn 3", "~!@#$%^&*()_+{}|:<>?"};

static call random_call(std::mt19937 &rng)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    auto coord = [&] {
        switch (pick(0, 9)) {
        case 0: return pick(-400, 400);
        case 1: return (int32_t)rng();
        default: return pick(-20, 180);
        }
    };
    auto slot = [&] { return pick(0, 9) == 0 ? pick(-2, 18) : pick(0, 5); };
    const char *text = words[pick(0, 9)];
    std::vector<int32_t> c4 = {coord(), coord(), coord(), coord()};
    switch (pick(0, 40)) {
    case 0: return {"z_boxf", true, c4, nullptr};
    case 1: return {"z_line", true, c4, nullptr};
    case 2: return {"z_lline", true, c4, nullptr};
    case 3: return {"z_xline", false, {c4[0], c4[1], c4[2]}, nullptr};
    case 4: return {"z_yline", false, {c4[0], c4[1], c4[2]}, nullptr};
    case 5: return {"drw_btn", false, {c4[0], c4[1]}, nullptr};
    case 6: return {"z_pset", false, {c4[0], c4[1]}, nullptr};
    case 7: return {"z_lo_line", true, c4, nullptr};
    case 8: return {"z_lo_boxf", true, c4, nullptr};
    case 9: case 10: return {"z_mes", true, {coord(), coord()}, text};
    case 11: return {"z_gcopy", true, {1, pick(-5, 40), pick(-5, 40), pick(-5, 50), pick(-5, 50), coord(), coord()}, nullptr};
    case 12: return {"z_demdy02", false, {pick(-5, 200), pick(-5, 150)}, nullptr};
    case 13: return {"z_demdy02ex", true, c4, nullptr};
    case 14: return {"z_demdy02exa", true, {pick(-5, 200), pick(-5, 150), c4[0], c4[1], c4[2], c4[3]}, nullptr};
    case 15: return {"z_demdy03", true, {coord(), pick(-2, 40), pick(-2, 8), pick(-1, 4)}, nullptr};
    case 16: return {"z_demdy04", true, {coord(), coord(), pick(-10, 150), pick(-10, 100)}, nullptr};
    case 17: return {"z_demdy05", false, {coord(), coord(), pick(-10, 150)}, nullptr};
    case 18: return {"z_demdy06", false, {coord(), coord(), pick(-10, 150)}, nullptr};
    case 19: return {"z_demdy07", false, {coord(), coord(), pick(-10, 150)}, nullptr};
    case 20: return {"z_demdy08", true, {coord(), pick(-5, 60), pick(-5, 70), coord(), pick(-5, 60), pick(-5, 20)}, nullptr};
    case 21: return {"z_demdy09", true, {coord(), pick(-5, 60), pick(-5, 70), coord(), pick(-5, 60), pick(-5, 20)}, nullptr};
    case 22: case 23: return {"z_mado", true, {slot(), pick(0, 120), pick(0, 80), pick(-10, 120), pick(-10, 90), pick(0, 1)}, text};
    case 24: return {"z_demdy04a", false, {slot(), pick(0, 120), pick(0, 80)}, nullptr};
    case 25: return {"z_mado_mes", true, {slot(), pick(-5, 100), pick(-5, 60)}, text};
    case 26: return {"z_mado_boxf", true, {slot(), pick(-5, 100), pick(-5, 60), pick(-5, 40), pick(-5, 40)}, nullptr};
    case 27: return {"z_mado_lline", true, {slot(), pick(-5, 100), pick(-5, 60), pick(-5, 100), pick(-5, 60)}, nullptr};
    case 28: return {"z_mado_gcopy", true, {slot(), 1, pick(0, 40), pick(0, 30), pick(0, 30), pick(0, 30), pick(-5, 60), pick(-5, 40)}, nullptr};
    case 29: return {"z_mado_button", true, {slot(), pick(-5, 80), pick(-5, 50), pick(0, 70), pick(0, 20), pick(0, 10), pick(0, 4)}, text};
    case 30: return {"z_mado_button_revs", true, {slot(), pick(-5, 80), pick(-5, 50), pick(0, 70), pick(0, 20), pick(0, 10), pick(0, 4)}, text};
    case 31: return {"z_mado_button_o", true, {slot(), pick(-5, 80), pick(-5, 50), pick(0, 70), pick(0, 20), pick(0, 10), pick(0, 4), pick(0, 3)}, text};
    case 32: return {"z_bUt", true, {pick(0, 3), pick(0, 5)}, text};
    case 33: return {"z_a_bUt", true, {pick(0, 3), pick(0, 5)}, text};
    case 34: return {"z_demdy01", false, {0, 0, pick(-1, 3)}, nullptr};
    case 35: return {"z_mdbt02", true, {pick(-9, 99), pick(-9, 99), pick(0, 9), pick(0, 9), pick(0, 1)}, nullptr};
    case 36: return {"z_sentaku", false, {}, nullptr};
    case 37: return {"z_sentakukuro", false, {}, nullptr};
    case 38: return {"z_color", false, {pick(0, 9) ? pick(0, 255) : -1, pick(0, 255), pick(0, 255)}, nullptr};
    case 39: return {"z_mado_color", false, {0, pick(-1, 4)}, nullptr};
    default: return {"frame", false, {pick(0, 160), pick(0, 120), pick(0, 1), pick(0, 1)}, nullptr};
    }
}

static void run(side &p, const call &c)
{
    std::string n = c.name;
    screen_ctx *sc = &p.s.ctx;
    auto at = [&](size_t k) { return k < c.ints.size() ? c.ints[k] : 0; };
    if (n == "frame") {
        p.h.call("z_mouse", at(0), at(1), 160, 120);
        p.h.call("z_bl_bt", at(2) ? 512 : 0, at(3));
        p.h.stream("z_aDDbT", {p.items, p.xs, p.ys, p.folded, p.hot, p.drags});
    } else if (n == "z_mado_color") {
        p.h.call(c.name, 0, at(1));
    } else if (!c.stream) {
        p.h.call(c.name, sc, at(0), at(1), at(2));
    } else {
        std::vector<arg> args;
        if (c.text) args.emplace_back(c.text);
        for (int32_t v : c.ints) args.emplace_back(v);
        p.h.stream(c.name, args);
    }
}

TEST_F(paths, RandomSequencesOfEveryPaintingExportPaintTheSame)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        for (int step = 0; step < 1500; step++) {
            call c = random_call(rng);
            both([&](side &p) { run(p, c); });
            int d = differing();
            ASSERT_EQ(d, 0) << "seed " << seed << " step " << step << ": " << c.name;
        }
        both([](side &p) { p.s.clear(UNTOUCHED); });
    }
}

// ---- text ------------------------------------------------------------------------------------

static HFONT face(const char *name, int height, int weight = FW_NORMAL, bool italic = false)
{
    return CreateFontA(-height, 0, 0, 0, weight, italic, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       NONANTIALIASED_QUALITY, DEFAULT_PITCH, name);
}

// Every printable character, in lines of 16, each painted twice (the second
// time from what the first taught the library), then random texts at random
// places, partly off the screen.
TEST_F(paths, EveryCharacterInEveryFacePaintsTheSame)
{
    struct {
        const char *what;
        HFONT font;
    } faces[] = {
        {"the host's font", nullptr},
        {"bold", face("Tahoma", 11, FW_BOLD)},
        {"italic, overhanging its cell", face("Tahoma", 13, FW_NORMAL, true)},
        {"large", face("Tahoma", 40)},
        {"bitmap", face("MS Sans Serif", 13)},
        {"small bitmap", face("Small Fonts", 7)},
    };
    std::mt19937 rng(7);
    for (auto &f : faces) {
        if (f.font) use_font(f.font);
        both([](side &p) { p.h.call("z_akairo", &p.s.ctx); });
        for (int pass = 0; pass < 2; pass++)
            for (int first = 32; first < 256; first += 16) {
                if (first >= 128 && first < 160) continue;
                char line[17];
                for (int k = 0; k < 16; k++) line[k] = (char)(first + k == 127 ? 32 : first + k);
                line[16] = 0;
                both([](side &p) { p.s.clear(UNTOUCHED); });
                both([&](side &p) { p.h.stream("z_mes", {line, 2, 2}); });
                ASSERT_EQ(differing(), 0) << f.what << ": characters from " << first;
            }
        for (int k = 0; k < 60; k++) {
            std::string text;
            int len = std::uniform_int_distribution<int>(1, 20)(rng);
            for (int i = 0; i < len; i++) text += (char)std::uniform_int_distribution<int>(32, 255)(rng);
            int x = std::uniform_int_distribution<int>(-60, 170)(rng), y = std::uniform_int_distribution<int>(-30, 125)(rng);
            for (int twice = 0; twice < 2; twice++) both([&](side &p) { p.h.stream("z_mes", {text.c_str(), x, y}); });
            ASSERT_EQ(differing(), 0) << f.what << ": '" << text << "' at " << x << "," << y;
        }
        if (f.font) {
            both([](side &p) { SelectObject(p.s.ctx.buffer_dc, p.s.font); });
            DeleteObject(f.font);
        }
    }
}

// ---- clip boxes the host sets between calls ----------------------------------------------------

TEST_F(paths, ClipBoxesTheHostSetsBetweenCallsClipBothAlike)
{
    std::mt19937 rng(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int k = 0; k < 300; k++) {
        int l = pick(-20, 170), t = pick(-20, 130), r = pick(-20, 170), b = pick(-20, 130);
        bool none = pick(0, 5) == 0;
        both([&](side &p) {
            HRGN rgn = CreateRectRgn(l, t, r, b);
            SelectClipRgn(p.s.ctx.buffer_dc, none ? nullptr : rgn);
            DeleteObject(rgn);
        });
        call c = random_call(rng);
        both([&](side &p) { run(p, c); });
        ASSERT_EQ(differing(), 0) << "clip " << l << "," << t << "-" << r << "," << b << ": " << c.name;
    }
    both([](side &p) { SelectClipRgn(p.s.ctx.buffer_dc, nullptr); });
}

// ---- justification the host sets -------------------------------------------------------------

// GDI widens each break character by what SetTextJustification asked for,
// and nothing reads that back but a text's extent.
TEST_F(paths, TextTheHostJustifiesPaintsTheSame)
{
    both([](side &p) { p.h.call("z_kuroiro", &p.s.ctx); });
    auto label = [&](int y) {
        both([y](side &p) {
            for (int k = 0; k < 3; k++) p.h.stream("z_mes", {" OK  go on", 4, y});  // met, learnt, drawn
        });
    };
    label(4);
    ASSERT_EQ(differing(), 0);
    int y = 4;
    for (int extra : {9, 1, -4}) {
        both([extra](side &p) { SetTextJustification(p.s.ctx.buffer_dc, extra, 3); });
        label(y += 24);
        EXPECT_EQ(differing(), 0) << "justified by " << extra;
    }
    both([](side &p) { SetTextJustification(p.s.ctx.buffer_dc, 0, 0); });
    label(100);
    EXPECT_EQ(differing(), 0) << "and plain again";
}

// ---- where the direct path steps aside ---------------------------------------------------------

// The fills and texts of one call that reached GDI from the direct path's
// library.
struct reached_gdi {
    long fills, texts;
};

TEST_F(paths, WhereGdiMustPaintItDoes)
{
    side &p = *fast;
    ASSERT_TRUE(hooks::set_gdi_mode(p.h.module(), hooks::gdi_mode::counted));
    auto count = [&](const std::function<void()> &fn) {
        hooks::counts = {};
        fn();
        return reached_gdi{hooks::counts.fills, hooks::counts.texts};
    };
    screen_ctx *sc = &p.s.ctx;
    HDC dc = sc->buffer_dc;
    p.h.call("z_siroiro", sc);
    auto boxf = [&] { p.h.stream("z_boxf", {1, 1, 5, 5}); };
    auto text = [&] { p.h.stream("z_mes", {"Smooth", 1, 1}); };

    // What they cost when nothing stands in the way.
    EXPECT_EQ(count(boxf).fills, 0);
    text();
    text();  // met twice: learnt
    EXPECT_EQ(count(text).texts, 0);

    // Labels painted in turn, frame after frame, are all learnt: from the
    // third round on none of them reaches GDI. Among them two whose hashes
    // once shared the one slot that remembered a text met once, so that
    // each pushed the other out and both went to GDI for good.
    std::vector<std::string> labels = {"   out", "drag here: 0, 0"};
    for (int k = 0; k < 60; k++) labels.push_back("label " + std::to_string(k * 37));
    auto round = [&] {
        for (const auto &l : labels) p.h.stream("z_mes", {l.c_str(), 1, 1});
    };
    round();
    round();
    EXPECT_EQ(count(round).texts, 0) << "labels painted in turn";

    // A bitmap of the device's own format in place of the screen's DIB.
    HBITMAP ddb = CreateCompatibleBitmap(dc, 160, 120);
    HGDIOBJ dib = SelectObject(dc, ddb);
    EXPECT_EQ(count(boxf).fills, 1) << "a device-dependent bitmap";
    EXPECT_EQ(count(text).texts, 1);
    SelectObject(dc, dib);
    DeleteObject(ddb);

    // A smoothed font: the first capture shows it, and from then on GDI.
    HFONT smooth = CreateFontA(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               ANTIALIASED_QUALITY, DEFAULT_PITCH, "Tahoma");
    HGDIOBJ old_font = SelectObject(dc, smooth);
    text();
    text();
    EXPECT_EQ(count(text).texts, 1) << "a smoothed font";
    EXPECT_EQ(count(text).texts, 1);
    SelectObject(dc, old_font);
    DeleteObject(smooth);

    // A colour in palette form.
    p.h.call("z_color", sc, -1, 3, 0);
    EXPECT_EQ(count(boxf).fills, 1) << "a palette colour";
    p.h.call("z_siroiro", sc);

    // A clip region of two rectangles.
    HRGN a = CreateRectRgn(0, 0, 3, 3), b = CreateRectRgn(4, 4, 8, 8);
    CombineRgn(a, a, b, RGN_OR);
    SelectClipRgn(dc, a);
    EXPECT_EQ(count(boxf).fills, 1) << "a complex clip region";
    SelectClipRgn(dc, nullptr);
    DeleteObject(a);
    DeleteObject(b);

    // A viewport origin: logical and device coordinates differ.
    SetViewportOrgEx(dc, 3, 2, nullptr);
    EXPECT_EQ(count(boxf).fills, 1) << "a viewport origin";
    SetViewportOrgEx(dc, 0, 0, nullptr);

    EXPECT_EQ(count(boxf).fills, 0) << "and direct again";
    hooks::set_gdi_mode(p.h.module(), hooks::gdi_mode::real);
}
