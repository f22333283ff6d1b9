// The two paint paths side by side: the library as it loads (writing fills
// and text straight into the pixels where that gives GDI's result) and a
// second copy of it loaded with TESMOR_PAINT=gdi. Both get the same calls
// on screens alike in every way, and must paint the same pixels. Where the
// direct path must step aside, the count of the fills and texts that reach
// GDI shows that it did.
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "hooks.h"
#include "hosts.h"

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
// and places the glyphs of a text without one otherwise too; nothing reads
// that back but a text's extent.
TEST_F(paths, TextTheHostJustifiesPaintsTheSame)
{
    both([](side &p) { p.h.call("z_kuroiro", &p.s.ctx); });
    const char *const texts[] = {" OK  go on", "Edit", " OK"};  // spaces inside, none, only the first
    auto labels = [&](int y) {
        both([y, &texts](side &p) {
            for (int k = 0; k < 3; k++)  // met, learnt, drawn
                for (int t = 0; t < 3; t++) p.h.stream("z_mes", {texts[t], 4 + 60 * t, y});
        });
    };
    labels(4);
    ASSERT_EQ(differing(), 0);
    int y = 4;
    struct {
        int extra, breaks;
    } settings[] = {{9, 3}, {1, 3}, {-4, 3}, {3, 3}, {0, 0}, {-12, 4}, {21, 6}, {2, 5}};
    for (auto j : settings) {
        both([](side &p) { p.s.clear(UNTOUCHED); });
        both([j](side &p) { SetTextJustification(p.s.ctx.buffer_dc, j.extra, j.breaks); });
        labels(y = y % 90 + 12);
        EXPECT_EQ(differing(), 0) << "justified by " << j.extra << " over " << j.breaks;
    }
    both([](side &p) { SetTextJustification(p.s.ctx.buffer_dc, 0, 0); });
    labels(100);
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

    // A smoothed text over its own earlier self, not over one colour: GDI.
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

    // What GDI still holds lands before the first direct write of a call,
    // and only then: the host may have painted since the last call.
    hooks::counts = {};
    boxf();
    EXPECT_EQ(hooks::counts.flushes, 1) << "a new call flushes before it writes";
    hooks::counts = {};
    p.h.stream("z_lline", {1, 1, 9, 9});
    EXPECT_EQ(hooks::counts.flushes, 1) << "four fills in one call, one flush";
    hooks::set_gdi_mode(p.h.module(), hooks::gdi_mode::real);

    // TESMOR_PAINT=gdi: everything through GDI.
    side &g = *gdi;
    ASSERT_TRUE(hooks::set_gdi_mode(g.h.module(), hooks::gdi_mode::counted));
    g.h.call("z_siroiro", &g.s.ctx);
    hooks::counts = {};
    for (int k = 0; k < 3; k++) g.h.stream("z_mes", {"Smooth", 1, 1});
    g.h.stream("z_boxf", {1, 1, 5, 5});
    EXPECT_EQ(hooks::counts.fills, 1) << "TESMOR_PAINT=gdi";
    EXPECT_EQ(hooks::counts.texts, 3);
    hooks::set_gdi_mode(g.h.module(), hooks::gdi_mode::real);
}

// Each fill and text is counted by what painted it: the direct path, or the
// reason it went to GDI, as the library's table names it.
TEST_F(paths, EachFillAndTextIsCountedByTheReasonThatPaintedIt)
{
    auto counted = [](side &p, const std::function<void()> &step) {
        auto before = hooks::paint_counts(p.h.module());
        step();
        std::map<std::string, std::pair<uint32_t, uint32_t>> c;
        for (auto &row : hooks::paint_counts_since(p.h.module(), before))
            if (row.fills || row.texts) c[row.name] = {row.fills, row.texts};
        return c;
    };
    using counts = std::map<std::string, std::pair<uint32_t, uint32_t>>;
    side &p = *fast;
    ASSERT_FALSE(hooks::paint_counts(p.h.module()).empty());
    EXPECT_EQ(hooks::paint_counts(p.h.module())[0].name, "PAINT_DIRECT");
    p.h.call("z_siroiro", &p.s.ctx);
    EXPECT_EQ(counted(p, [&] { p.h.stream("z_boxf", {1, 1, 5, 5}); }), (counts{{"PAINT_DIRECT", {1, 0}}}));
    EXPECT_EQ(counted(p, [&] { p.h.stream("z_mes", {"Counted", 1, 1}); }), (counts{{"TEXT_NOT_LEARNT", {0, 1}}}));
    EXPECT_EQ(counted(p, [&] { p.h.stream("z_mes", {"Counted", 1, 1}); }), (counts{{"PAINT_DIRECT", {0, 1}}}));
    // What the call itself brings, whatever the host: a text longer than is
    // kept, a place GDI does not keep exactly.
    const std::string too_long = letters(256);
    EXPECT_EQ(counted(p, [&] { p.h.stream("z_mes", {too_long.c_str(), 1, 1}); }), (counts{{"TEXT_TOO_LONG", {0, 1}}}));
    EXPECT_EQ(counted(p, [&] { p.h.stream("z_mes", {"Counted", 1 << 27, 1}); }),
              (counts{{"BEYOND_EXACT_RANGE", {0, 1}}}));
    EXPECT_EQ(counted(p, [&] { p.h.stream("z_boxf", {1, -(1 << 27), 5, 5}); }),
              (counts{{"BEYOND_EXACT_RANGE", {1, 0}}}));
    p.h.call("z_color", &p.s.ctx, -1, 3, 0);
    EXPECT_EQ(counted(p, [&] { p.h.stream("z_lline", {1, 1, 9, 9}); }), (counts{{"PALETTE_COLOUR", {4, 0}}}));
    side &g = *gdi;
    g.h.call("z_siroiro", &g.s.ctx);
    EXPECT_EQ(counted(g, [&] { g.h.stream("z_boxf", {1, 1, 5, 5}), g.h.stream("z_mes", {"Counted", 1, 1}); }),
              (counts{{"SWITCHED_OFF", {1, 1}}}));
}

// ---- records, bitmaps, fonts and brushes that change under the library -----------------------

// The host repoints or resizes its record, or selects another bitmap, between
// calls. GDI paints the bitmap that is selected; so must the direct path, and
// nothing else is written.
TEST_F(paths, ARecordOrBitmapChangedBetweenCallsPaintsAsGdiPaints)
{
    struct mine {
        HBITMAP bitmap = nullptr;
        uint8_t *bits = nullptr;
        std::vector<uint8_t> stray = std::vector<uint8_t>((size_t)3 * 160 * 120, 0x77);
    } own[2];
    auto dib = [](uint8_t **bits) {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof bi.bmiHeader, 160, 120, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, (void **)bits, nullptr, 0);
    };
    for (auto &m : own) m.bitmap = dib(&m.bits);
    auto mine_of = [&](side &p) -> mine & { return own[&p == gdi.get()]; };
    struct change {
        const char *what;
        std::function<void(side &, mine &)> make, undo;
        const char *fill;  // what paints a learnt fill
    } changes[] = {
        {"pixels repointed", [](side &p, mine &m) { p.s.ctx.pixels = m.stray.data(); },
         [](side &p, mine &) { p.s.ctx.pixels = p.s.bits; }, "NOT_THE_SCREENS_DIB"},
        {"a record narrower than its bitmap", [](side &p, mine &) { p.s.ctx.size_x = 120; },
         [](side &p, mine &) { p.s.ctx.size_x = 160; }, "NOT_THE_SCREENS_DIB"},
        {"a record lower than its bitmap", [](side &p, mine &) { p.s.ctx.size_y = 100; },
         [](side &p, mine &) { p.s.ctx.size_y = 120; }, "NOT_THE_SCREENS_DIB"},
        {"another bitmap selected", [](side &p, mine &m) { SelectObject(p.s.ctx.buffer_dc, m.bitmap); },
         [](side &p, mine &) { SelectObject(p.s.ctx.buffer_dc, p.s.bitmap); }, "NOT_THE_SCREENS_DIB"},
        {"another bitmap selected, the record with it",
         [](side &p, mine &m) {
             SelectObject(p.s.ctx.buffer_dc, m.bitmap);
             p.s.ctx.pixels = m.bits;
         },
         [](side &p, mine &) {
             SelectObject(p.s.ctx.buffer_dc, p.s.bitmap);
             p.s.ctx.pixels = p.s.bits;
         },
         "PAINT_DIRECT"},
    };
    std::mt19937 rng(5);
    for (const change &c : changes) {
        both([](side &p) {
            p.h.call("z_siroiro", &p.s.ctx);
            p.h.stream("z_boxf", {0, 0, 20, 20});  // what the library learns of the screen
        });
        both([&](side &p) { c.make(p, mine_of(p)); });
        learnt r = where_painted(*fast, host{.what = c.what});
        where_painted(*gdi, host{.what = c.what});
        EXPECT_EQ(r.fill, (by_choice{{c.fill, 1}})) << c.what;
        EXPECT_EQ(r.gdi_fills, strcmp(c.fill, "PAINT_DIRECT") ? 1 : 0) << c.what;
        const std::vector<uint8_t> untouched(own[0].stray.size(), 0x77);
        for (int step = 0; step < 100; step++) {
            call k = random_call(rng);
            if (!strcmp(k.name, "z_gcopy") || !strcmp(k.name, "z_mado_gcopy")) continue;  // reads the record's pixels
            both([&](side &p) { run(p, k); });
            ASSERT_EQ(differing(), 0) << c.what << ", step " << step << ": " << k.name;
            ASSERT_EQ(memcmp(own[0].bits, own[1].bits, (size_t)3 * 160 * 120), 0) << c.what << ": the other bitmap";
            for (auto &m : own) ASSERT_TRUE(m.stray == untouched) << c.what << ": the stray buffer, " << k.name;
        }
        both([&](side &p) { c.undo(p, mine_of(p)); });
        EXPECT_EQ(differing(), 0) << c.what;
    }
    fast.reset();
    gdi.reset();
    for (auto &m : own) DeleteObject(m.bitmap);
}

// GDI hands out a deleted object's handle again after enough tries, and for
// a bitmap the very same bits as well. make(k) makes the k-th candidate;
// same(h) says whether it is the one sought. Null when it never came.
template <typename H>
static H again(const std::function<H(int)> &make, const std::function<bool(H)> &same)
{
    for (int k = 0; k < 2000; k++) {
        H h = make(k);
        if (same(h)) return h;
        DeleteObject(h);
    }
    return nullptr;
}

// The host deletes its screen's bitmap and makes another in its place,
// which GDI gives the old handle and bits: a 32-bit one, or a top-down one
// that GDI describes to the byte as the old.
TEST_F(paths, ABitmapMadeAgainIsNotTakenForTheOld)
{
    auto dib = [](int bits, bool top_down, uint8_t **p) {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof bi.bmiHeader, 64, top_down ? -48 : 48, 1, (WORD)bits, BI_RGB, 0, 0, 0, 0, 0};
        return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, (void **)p, nullptr, 0);
    };
    auto restore = [](side &p) {
        HGDIOBJ made = SelectObject(p.s.ctx.buffer_dc, p.s.bitmap);
        DeleteObject(made);
        p.s.ctx.pixels = p.s.bits;
        p.s.ctx.size_x = 160;
        p.s.ctx.size_y = 120;
    };
    struct {
        const char *what;
        int bits;
        bool top_down;
    } cases[] = {{"32 bits", 32, false}, {"top-down", 24, true}};
    for (auto &c : cases) {
        uint8_t *bits[2];
        int k = 0;
        bool made_again = true;
        for (side *p : {fast.get(), gdi.get()}) {
            screen_ctx &ctx = p->s.ctx;
            HBITMAP old = dib(24, false, &bits[k]);
            SelectObject(ctx.buffer_dc, old);
            ctx.pixels = bits[k];
            ctx.size_x = 64;
            ctx.size_y = 48;
            p->h.call("z_siroiro", &ctx);
            p->h.stream("z_boxf", {0, 0, 3, 3});  // met as a bottom-up 24-bit screen
            SelectObject(ctx.buffer_dc, p->s.bitmap);
            DeleteObject(old);
            uint8_t *now = nullptr;
            HBITMAP made = again<HBITMAP>([&](int) { return dib(c.bits, c.top_down, &now); },
                                          [&](HBITMAP h) { return h == old && now == bits[k]; });
            made_again = made_again && made;
            SelectObject(ctx.buffer_dc, made ? (HGDIOBJ)made : (HGDIOBJ)dib(c.bits, c.top_down, &bits[k]));
            k++;
        }
        if (made_again) {
            both([](side &p) {
                p.h.call("z_akairo", &p.s.ctx);
                p.h.stream("z_boxf", {0, 0, 63, 9});
                p.h.stream("z_mes", {"Edit", 2, 2});
            });
            EXPECT_EQ(memcmp(bits[0], bits[1], (size_t)c.bits / 8 * 64 * 48), 0) << c.what;
        } else {
            ADD_FAILURE() << c.what << ": GDI did not give the handle and bits again";
        }
        both(restore);
    }
}

// Texts learnt in a font are not painted in another: a font deleted and its
// handle given to another LOGFONT, more fonts than are remembered, and
// texts that begin alike.
TEST_F(paths, EachFontPaintsItsOwnTexts)
{
    both([](side &p) { p.h.call("z_kuroiro", &p.s.ctx); });
    auto texts = [&](int y, int count) {
        for (int n = 0; n < count; n++)
            for (int k = 0; k < 3; k++) {
                std::string t = "Open " + std::to_string(n * 7);
                both([&](side &p) {
                    p.h.stream("z_mes", {(t + " file").c_str(), 2, y + 30});  // the longer first
                    p.h.stream("z_mes", {t.c_str(), 2, y});
                });
                ASSERT_EQ(differing(), 0) << "'" << t << "' at " << y;
            }
    };
    // A font deleted while the library knows it, its handle given out again.
    HFONT first = font_with(11);
    use_font(first);
    texts(2, 20);
    use_font(fast->s.font);
    DeleteObject(first);
    // Of the same height and the same break character's width, so that only
    // the font itself tells them apart.
    HFONT second = again<HFONT>([](int) { return font_with(11, [](LOGFONTA &lf) { lf.lfItalic = TRUE; }); },
                                [&](HFONT f) { return f == first; });
    if (second) {
        use_font(second);
        texts(2, 20);
        use_font(fast->s.font);
        DeleteObject(second);
    } else {
        ADD_FAILURE() << "GDI did not give the font's handle again";
    }
    // More fonts than the library remembers, twice round, with the same texts.
    std::vector<HFONT> many;
    for (int k = 0; k < 24; k++) many.push_back(font_with(8 + k % 12, [k](LOGFONTA &lf) { lf.lfItalic = k >= 12; }));
    for (int round = 0; round < 2; round++)
        for (HFONT f : many) {
            both([](side &p) { p.s.clear(UNTOUCHED); });
            use_font(f);
            texts(2, 3);
        }
    use_font(fast->s.font);
    for (HFONT f : many) DeleteObject(f);
    // Many texts that begin alike, in two fonts in turn.
    HFONT a = font_with(12), b = font_with(12, [](LOGFONTA &lf) { lf.lfWeight = FW_BOLD; });
    for (HFONT f : {a, b, a}) {
        both([](side &p) { p.s.clear(UNTOUCHED); });
        use_font(f);
        texts(2, 300);
    }
    // Texts at and beyond the longest that is kept.
    use_font(a);
    for (int n : {63, 64, 65, 200, 255, 300}) {
        std::string t = letters(n);
        for (int k = 0; k < 3; k++) {
            both([](side &p) { p.s.clear(UNTOUCHED); });
            both([&](side &p) { p.h.stream("z_mes", {t.c_str(), -3 * k, 50}); });
            ASSERT_EQ(differing(), 0) << n << " bytes";
        }
    }
    use_font(fast->s.font);
    DeleteObject(a);
    DeleteObject(b);
}

// A host that makes its font anew each frame, the same font each time.
TEST_F(paths, AFontMadeAnewEachFrameKeepsItsTexts)
{
    ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::counted));
    std::set<HFONT> handles;
    for (int frame = 0; frame < 40; frame++) {
        HFONT f = font_with(11);
        handles.insert(f);
        use_font(f);
        hooks::counts = {};
        both([](side &p) {
            p.h.call("z_kuroiro", &p.s.ctx);
            for (const char *t : {"File", "Edit", "View", "Help"}) p.h.stream("z_mes", {t, 2, 2});
        });
        if (frame >= 2) {
            EXPECT_EQ(hooks::counts.texts, 0) << "frame " << frame;
        }
        ASSERT_EQ(differing(), 0) << "frame " << frame;
        use_font(fast->s.font);
        DeleteObject(f);
    }
    hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
}

// A label zoomed through more sizes than the library remembers fonts, one a
// frame: the other labels' font keeps its texts all the while.
TEST_F(paths, ALabelZoomedThroughManySizesLeavesTheOthersKept)
{
    ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::counted));
    std::vector<HFONT> sizes;
    for (int s = 8; s < 32; s++) sizes.push_back(font_with(s));
    for (size_t frame = 0; frame < sizes.size(); frame++) {
        hooks::counts = {};
        both([](side &p) {
            p.h.call("z_kuroiro", &p.s.ctx);
            for (const char *t : {"File", "Edit", "View", "Help"}) p.h.stream("z_mes", {t, 2, 2});
        });
        if (frame >= 2) {
            EXPECT_EQ(hooks::counts.texts, 0) << "frame " << frame;
        }
        both([&](side &p) {
            SelectObject(p.s.ctx.buffer_dc, sizes[frame]);
            p.h.stream("z_mes", {"Zoom", 2, 40});
            SelectObject(p.s.ctx.buffer_dc, p.s.font);
        });
        ASSERT_EQ(differing(), 0) << "frame " << frame;
    }
    hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
    for (HFONT f : sizes) DeleteObject(f);
}

// Fonts of one description whose handles all live at once: a host that
// makes a font for each of its screens (more screens than the library
// remembers fonts), and one that makes its font anew each frame and frees
// the old ones only later, as a collector does.
TEST_F(paths, FontsOfOneDescriptionKeepTheirTextsWhateverTheirHandles)
{
    static const char *const labels[] = {"File", "Edit", "View", "Help"};
    both([](side &p) {
        for (int id = 2; id < 22; id++) p.h.make_screen(id, 64, 16).clear(UNTOUCHED);
    });
    ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::counted));
    for (int frame = 0; frame < 6; frame++) {
        hooks::counts = {};
        both([](side &p) {
            for (int id = 2; id < 22; id++) {
                p.h.cur_screen = id;
                p.h.call("z_kuroiro", &p.h.find_screen(id)->ctx);
                for (const char *t : labels) p.h.stream("z_mes", {t, 2, 2});
            }
            p.h.cur_screen = 0;
        });
        if (frame >= 2) {
            EXPECT_EQ(hooks::counts.texts, 0) << "twenty screens, frame " << frame;
        }
        for (int id = 2; id < 22; id++)
            ASSERT_EQ(differing_pixels(*fast->h.find_screen(id), *gdi->h.find_screen(id)), 0) << "screen " << id;
    }
    std::vector<HFONT> alive;
    for (int frame = 0; frame < 40; frame++) {
        alive.push_back(font_with(11));
        use_font(alive.back());
        hooks::counts = {};
        both([](side &p) {
            p.h.call("z_kuroiro", &p.s.ctx);
            for (const char *t : labels) p.h.stream("z_mes", {t, 2, 2});
        });
        if (frame >= 2) {
            EXPECT_EQ(hooks::counts.texts, 0) << "fonts freed late, frame " << frame;
        }
        ASSERT_EQ(differing(), 0) << "frame " << frame;
        if (alive.size() == 20) {
            use_font(fast->s.font);
            DeleteObject(alive.front());
            alive.erase(alive.begin());
        }
    }
    use_font(fast->s.font);
    for (HFONT f : alive) DeleteObject(f);
    hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
}

// Tahoma's file with every name of it in its name table spelt `to`, of
// as many letters: a face no font has yet.
static std::vector<char> tahoma_renamed(const char *to)
{
    char dir[MAX_PATH];
    UINT got = GetWindowsDirectoryA(dir, sizeof dir);
    std::vector<char> bytes;
    FILE *f = got && got < sizeof dir ? fopen((std::string(dir) + "\\Fonts\\tahoma.ttf").c_str(), "rb") : nullptr;
    if (!f) return bytes;
    for (int c; (c = fgetc(f)) != EOF;) bytes.push_back((char)c);
    fclose(f);
    auto be = [&](size_t at, int k) {
        uint32_t v = 0;
        for (int i = 0; i < k; i++) v = v << 8 | (uint8_t)bytes[at + i];
        return v;
    };
    const char *from = "Tahoma";
    size_t m = strlen(from), tables = bytes.size() < 12 ? 0 : be(4, 2);
    for (size_t t = 0; t < tables && 28 + 16 * t <= bytes.size(); t++) {
        size_t rec = 12 + 16 * t;
        if (memcmp(&bytes[rec], "name", 4) != 0) continue;
        size_t at = be(rec + 8, 4), len = be(rec + 12, 4);
        if (at > bytes.size() || len > bytes.size() - at) return {};
        for (size_t k = at; k + 2 * m <= at + len; k++) {  // names one byte a character, and two
            if (memcmp(&bytes[k], from, m) == 0) memcpy(&bytes[k], to, m);
            bool wide = true;
            for (size_t i = 0; i < m && wide; i++) wide = bytes[k + 2 * i] == 0 && bytes[k + 2 * i + 1] == from[i];
            for (size_t i = 0; wide && i < m; i++) bytes[k + 2 * i + 1] = to[i];
        }
    }
    return bytes;
}

// Which face a description gives is GDI's to say when the font is made: a
// face the host adds (AddFontMemResourceEx) is the face of every font made
// from then on, described alike to the letter. A host that makes its font
// anew each frame paints in it at once.
TEST_F(paths, AFaceTheHostAddsIsPaintedInFontsMadeFromThenOn)
{
    auto lookalike = [](int height) {
        return font_with(height, [](LOGFONTA &lf) { strcpy(lf.lfFaceName, "Tahomz"); });
    };
    HDC dc = CreateCompatibleDC(nullptr);
    // The extent of the text in the font, and the face GDI made of it; the
    // font is deleted.
    auto measure = [dc](HFONT f, const char *text, std::string *face = nullptr) {
        HGDIOBJ old = SelectObject(dc, f);
        SIZE size = {};
        GetTextExtentPoint32A(dc, text, (int)strlen(text), &size);
        char name[LF_FACESIZE] = "";
        GetTextFaceA(dc, sizeof name, name);
        if (face) *face = name;
        SelectObject(dc, old);
        DeleteObject(f);
        return size.cx;
    };
    // A height at which the face GDI takes for it without the face has
    // Tahoma's space, so that only the glyphs tell the two apart.
    int height = 0;
    std::string stand_in;
    for (int h = 9; h < 30 && !height; h++)
        if (measure(lookalike(h), " ", &stand_in) == measure(font_with(h), " ")) height = h;
    ASSERT_NE(height, 0);
    ASSERT_NE(stand_in, "Tahomz");
    std::vector<char> bytes = tahoma_renamed("Tahomz");
    ASSERT_FALSE(bytes.empty());
    both([](side &p) { p.h.call("z_kuroiro", &p.s.ctx); });
    HANDLE added = nullptr;
    for (const char *face : {stand_in.c_str(), "Tahomz"}) {
        if (!strcmp(face, "Tahomz")) {
            DWORD faces = 0;
            added = AddFontMemResourceEx(bytes.data(), (DWORD)bytes.size(), nullptr, &faces);
            ASSERT_TRUE(added);
        }
        // Other fonts, so that GDI keeps no face it made of the description.
        for (int k = 0; k < 40; k++) measure(font_with(6 + k), "x");
        std::string made;
        measure(lookalike(height), " ", &made);
        ASSERT_EQ(made, face);
        for (int frame = 0; frame < 3; frame++) {
            HFONT f = lookalike(height);
            use_font(f);
            both([](side &p) { p.s.clear(UNTOUCHED); });
            both([](side &p) { p.h.stream("z_mes", {"Wide awake", 2, 2}); });
            EXPECT_EQ(differing(), 0) << face << ", frame " << frame << ", " << height << " pixels";
            use_font(fast->s.font);
            DeleteObject(f);
        }
    }
    RemoveFontMemResourceEx(added);
    DeleteDC(dc);
}

// A host that makes a screen for a moment each frame (a drag image, a
// screen made again at each step of a resize) and frees it with the
// library's brush and pen, as it must: the brushes it freed never take the
// place of one a screen still holds.
TEST_F(paths, BrushesTheHostFreedLeaveTheScreensTheirOwn)
{
    both([](side &p) { p.h.make_screen(2, 16, 16); });
    ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::counted));
    for (int frame = 0; frame < 80; frame++) {
        hooks::counts = {};
        both([frame](side &p) {
            screen_ctx &moment = p.h.find_screen(2)->ctx;
            p.h.call("z_color", &p.s.ctx, 30, 60, frame % 200);
            p.h.call("z_color", &moment, frame % 200, 9, 9);
            p.h.cur_screen = 2;
            p.h.stream("z_boxf", {0, 0, 15, 15});
            p.h.cur_screen = 0;
            for (int k = 0; k < 4; k++) p.h.stream("z_boxf", {4 * k, 10, 4 * k + 2, 90});
            DeleteObject(moment.fill_brush);
            DeleteObject(moment.line_pen);
            moment.fill_brush = nullptr;
            moment.line_pen = nullptr;
        });
        EXPECT_EQ(hooks::counts.fills, 0) << "frame " << frame;
        ASSERT_EQ(differing(), 0) << "frame " << frame;
    }
    hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
}

// The host deletes the library's brush and leaves the record without one;
// GDI gives the handle to a brush the library makes later in another colour.
TEST_F(paths, ABrushHandleGivenOutAgainPaintsItsNewColour)
{
    for (side *p : {fast.get(), gdi.get()}) {  // one side after the other: the handles are the process's
        hostsim::screen &other = p->h.make_screen(2, 16, 16);
        p->h.call("z_siroiro", &other.ctx);
        p->h.stream("z_boxf", {0, 0, 1, 1});
        HBRUSH white = other.ctx.fill_brush;
        DeleteObject(white);
        other.ctx.fill_brush = nullptr;
        bool again_made = false;
        for (int k = 0; k < 2000 && !again_made; k++) {
            p->h.call("z_color", &p->s.ctx, 200, k % 50, 30);
            again_made = p->s.ctx.fill_brush == white;
        }
        if (!again_made) GTEST_SKIP() << "GDI did not give the brush's handle again";
    }
    both([](side &p) { p.h.stream("z_boxf", {5, 5, 50, 40}); });
    EXPECT_EQ(differing(), 0);
    EXPECT_NE(fast->s.pixel(10, 10), WHITE);
}

// ---- faults in what the direct path asks ---------------------------------------------------
// When a question the direct path asks of GDI fails, GDI paints the call,
// and paints it right; the next call is direct again.
TEST_F(paths, AFailedQuestionSendsTheCallToGdi)
{
    struct {
        const char *fails;
        bool text;        // the question is asked of a text; else of a fill
        bool learnt;      // a fill with a clip region went before; for a text, it was met once
        bool clipped;     // the failing call has a clip region
        long reaches;     // TextOutA or FillRect calls, a capture's among them
    } cases[] = {
        {"GetCurrentObject", false, true, false, 1},
        {"GetObjectA", false, true, false, 1},
        {"GetMapMode", false, true, false, 1},
        {"GetClipRgn", false, true, false, 1},  // not the region of the call before
        {"GetMetaRgn", false, true, false, 1},
        {"GetRgnBox", false, true, true, 1},
        {"GetPixel", false, false, false, 1},  // a bitmap never seen: its row order is asked
        {"GetTextColor", true, true, false, 2},
        {"GetObjectW", true, true, false, 2},
        {"GetTextExtentPoint32W", true, true, false, 3},
        {"CreateDIBSection", true, true, false, 2},
        {"GetTextMetricsW", true, false, false, 2},  // a font never seen
    };
    HRGN clip = CreateRectRgn(0, 0, 100, 100);
    for (auto &c : cases) {
        make_sides();
        both([&](side &p) {
            p.h.call("z_akairo", &p.s.ctx);
            if (!c.learnt) return;
            SelectClipRgn(p.s.ctx.buffer_dc, clip);
            p.h.stream("z_boxf", {0, 0, 5, 5});
            SelectClipRgn(p.s.ctx.buffer_dc, nullptr);
            p.h.stream("z_mes", {"Failing", 2, 110});
        });
        auto failing_call = [&](side &p) {
            if (c.clipped) SelectClipRgn(p.s.ctx.buffer_dc, clip);
            if (c.text) {
                p.h.stream("z_mes", {"Failing", 2, 110});
                p.h.stream("z_mes", {"Failing", 2, 110});
            } else {
                p.h.stream("z_boxf", {90, 90, 150, 115});
            }
            SelectClipRgn(p.s.ctx.buffer_dc, nullptr);
        };
        ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::faulty));
        hooks::plan_faults({1000, 1, hooks::QUERY, c.fails});
        hooks::counts = {};
        failing_call(*fast);
        long reached = c.text ? hooks::counts.texts : hooks::counts.fills;
        hooks::plan_faults({});
        hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
        failing_call(*gdi);
        EXPECT_EQ(reached, c.reaches) << c.fails;
        EXPECT_EQ(differing(), 0) << c.fails;
        // Nothing of the fault is kept: the next calls learn what it kept
        // them from, and are direct again.
        ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::counted));
        both([](side &p) {
            for (int k = 0; k < 2; k++) p.h.stream("z_mes", {"Failing", 2, 60});
        });
        hooks::counts = {};
        both([](side &p) {
            p.h.stream("z_mes", {"Failing", 2, 60});
            p.h.stream("z_boxf", {100, 2, 150, 30});
        });
        hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
        EXPECT_EQ(differing(), 0) << c.fails << ", afterwards";
        EXPECT_EQ(hooks::counts.fills, 0) << c.fails << ": afterwards a fill is direct again";
        EXPECT_EQ(hooks::counts.texts, 0) << c.fails << ": afterwards the text is direct again";
    }
    DeleteObject(clip);
}

// Sides at the ends of the coordinate range: what GDI keeps exactly is
// written directly, the rest goes to GDI, and no sum overflows.
TEST_F(paths, FillsAtTheEndsOfTheCoordinateRangePaintAlike)
{
    const int32_t M = INT32_MAX, m = INT32_MIN, L = 1 << 27;
    // The corners, and whether the fill is written directly: FillRect's
    // rectangle (x1, y1, x2 + 1, y2 + 1) lies within (-2^27, 2^27).
    const struct {
        int32_t x1, y1, x2, y2;
        bool direct;
    } boxes[] = {
        {M, 2, 10, 10, false},        {2, M, 10, 10, false},          {m, 2, 10, 10, false},
        {2, 2, M, 10, false},         {2, 2, 10, M - 1, false},       {L - 1, 3, 5, 8, true},
        {L, 3, 5, 8, false},          {-L + 1, 3, 5, 8, true},        {-L, 3, 5, 8, false},
        {3, -L, 5, 8, false},         {3, 5, 8, L - 2, true},         {3, 5, 8, L - 1, false},
        {3, 5, L - 2, 8, true},       {3, 5, L - 1, 8, false},        {M, M, m, m, false},
        {m, m, M - 1, M - 1, false},  {150, 100, -L + 1, -L + 1, true},
    };
    both([](side &p) { p.h.call("z_kiiroiro", &p.s.ctx); });
    ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::counted));
    for (auto &b : boxes) {
        both([](side &p) { p.s.clear(UNTOUCHED); });
        hooks::counts = {};
        choices c = choices_of(*fast, [&] { both([&](side &p) { p.h.stream("z_boxf", {b.x1, b.y1, b.x2, b.y2}); }); });
        EXPECT_EQ(c.fills, (by_choice{{b.direct ? "PAINT_DIRECT" : "BEYOND_EXACT_RANGE", 1}}))
            << b.x1 << "," << b.y1 << " - " << b.x2 << "," << b.y2;
        EXPECT_EQ(hooks::counts.fills, b.direct ? 0 : 1) << b.x1 << "," << b.y1 << " - " << b.x2 << "," << b.y2;
        EXPECT_EQ(differing(), 0) << b.x1 << "," << b.y1 << " - " << b.x2 << "," << b.y2;
    }
    hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
}

// Before any colour call the screen has no brush: a fill paints nothing.
TEST_F(paths, AFillBeforeAnyColourPaintsNothing)
{
    both([](side &p) { p.h.stream("z_boxf", {0, 0, 50, 50}); });
    EXPECT_TRUE(fast->s.painted(UNTOUCHED).empty());
    EXPECT_TRUE(gdi->s.painted(UNTOUCHED).empty());
}
// ---- smoothed text ---------------------------------------------------------------------------
// A smoothed glyph's pixel is GDI's blend of the text colour and the pixel
// beneath. On a face of one colour, each text in each pair of colours is
// written as GDI painted it once; on any other background GDI paints it.
TEST_F(paths, SmoothedTextPaintsTheSameOnEveryBackground)
{
    struct {
        const char *what;
        HFONT font;
    } faces[] = {
        {"greyscale", font_with(17, [](LOGFONTA &lf) { lf.lfQuality = ANTIALIASED_QUALITY; })},
        {"greyscale, large and bold", font_with(24, [](LOGFONTA &lf) {
             lf.lfQuality = ANTIALIASED_QUALITY;
             lf.lfWeight = FW_BOLD;
         })},
        {"ClearType", font_with(18, [](LOGFONTA &lf) { lf.lfQuality = CLEARTYPE_QUALITY; })},
        {"ClearType italic", font_with(17, [](LOGFONTA &lf) {
             lf.lfQuality = CLEARTYPE_QUALITY;
             lf.lfItalic = TRUE;
         })},
    };
    const int colours[][3] = {{0, 0, 0}, {255, 255, 255}, {191, 191, 191}, {0, 0, 127}, {200, 4, 4},
                              {255, 255, 138}, {17, 230, 99}};
    const char *const texts[] = {"   edit", "Allani 12", "The quick brown fox", "W", "Ok"};
    ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::counted));
    for (auto &f : faces) {
        use_font(f.font);
        // The face is smoothed here, or the test would measure something else:
        // white on black, GDI leaves greys.
        gdi->s.clear(0);
        gdi->h.call("z_siroiro", &gdi->s.ctx);
        gdi->h.stream("z_mes", {"Allani 12", 2, 2});
        std::set<uint32_t> shades;
        for (uint32_t c : gdi->s.pixels()) shades.insert(c);
        ASSERT_GT(shades.size(), 2u) << f.what << " is not smoothed";
        both([](side &p) { p.s.clear(UNTOUCHED); });
        int k = 0;
        for (auto &bg : colours)
            for (auto &fg : colours) {
                const char *t = texts[k++ % 5];
                int x = k % 7 - 3, y = k % 5 * 20 + 3;  // partly off the left edge too
                // Frame after frame: the face, then its label.
                auto frame = [&](side &p) {
                    p.h.call("z_color", &p.s.ctx, bg[0], bg[1], bg[2]);
                    p.h.stream("z_boxf", {-5, y - 4, 159, y + 28});
                    p.h.call("z_color", &p.s.ctx, fg[0], fg[1], fg[2]);
                    p.h.stream("z_mes", {t, x, y});
                };
                both(frame);  // met
                both(frame);  // learnt
                hooks::counts = {};
                both(frame);
                EXPECT_EQ(hooks::counts.texts, 0) << f.what << ": '" << t << "' on a face of one colour";
                ASSERT_EQ(differing(), 0) << f.what << ": '" << t << "' in " << fg[0] << "," << fg[1] << ","
                                          << fg[2] << " on " << bg[0] << "," << bg[1] << "," << bg[2];
            }
        // Over several colours, each pixel as GDI paints it over its own;
        // over more than are kept for one text, and over its own earlier
        // self, GDI. Four colours are kept for any text, more for a small one.
        static const std::string line = "All frames of the sprite are painted, and the store keeps them";
        struct {
            const char *what;
            int stripes;  // of colours under the text, a pixel wide each
            const char *text;
            long reaches;
        } grounds[] = {{"two colours", 2, "Allani 12", 0},
                       {"four colours", 4, line.c_str(), 0},
                       {"sixteen colours", 16, "WW", 0},
                       {"seventeen colours", 17, "WW", 1},
                       {"five colours under a long text", 5, line.c_str(), 1}};
        for (auto &g : grounds) {
            auto frame = [&](side &p) {
                for (int c = 0; c < 160; c++) {
                    int stripe = c % g.stripes;
                    p.h.call("z_color", &p.s.ctx, 15 * stripe, 255 - 15 * stripe, 90);
                    p.h.stream("z_boxf", {c, 30, c, 80});
                }
                p.h.call("z_kuroiro", &p.s.ctx);
                p.h.stream("z_mes", {g.text, 2, 40});
            };
            both(frame);
            both(frame);
            hooks::counts = {};
            both(frame);
            EXPECT_EQ(hooks::counts.texts, g.reaches) << f.what << ": over " << g.what;
            ASSERT_EQ(differing(), 0) << f.what << ": over " << g.what;
        }
        for (int round = 0; round < 3; round++) {
            both([round](side &p) { p.h.stream("z_mes", {"Allani 12", 10, 90 + round}); });
            ASSERT_EQ(differing(), 0) << f.what << ": over itself, round " << round;
        }
        use_font(fast->s.font);
    }
    hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
    for (auto &f : faces) DeleteObject(f.font);
}

// A smoothed label over a backdrop whose colour changes every frame, as in
// a fade, or in a text colour that does: each frame brings a pair of
// colours met never before and maybe never again, which GDI paints, and
// nothing is painted on a scratch for it. A pair that comes again is kept.
TEST_F(paths, ASmoothedTextInColoursOfOneFrameIsPaintedByGdi)
{
    HFONT smooth = font_with(17, [](LOGFONTA &lf) { lf.lfQuality = ANTIALIASED_QUALITY; });
    struct {
        const char *what;
        int backdrops, inks;  // colours they go through, one a frame
        int from;             // the first frame counted
        long reaching;        // texts a frame that GDI paints from then on
    } cases[] = {{"a backdrop fading", 40, 1, 2, 1},
                 {"a text colour fading", 1, 40, 2, 1},
                 {"a text colour pulsing through eight", 1, 8, 17, 0}};
    for (auto &c : cases) {
        make_sides();
        use_font(smooth);
        ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::counted));
        for (int frame = 0; frame < 40; frame++) {
            int b = frame % c.backdrops, i = frame % c.inks;
            hooks::counts = {};
            both([&](side &p) {
                p.h.call("z_color", &p.s.ctx, 60 + 4 * b, 200 - 3 * b, 90);
                p.h.stream("z_boxf", {0, 0, 159, 40});
                p.h.call("z_color", &p.s.ctx, 5 * i, 0, 120 - 2 * i);
                p.h.stream("z_mes", {"Saved", 4, 8});
                p.h.call("z_haiiro", &p.s.ctx);  // and a label that stays as it is
                p.h.stream("z_boxf", {0, 60, 159, 100});
                p.h.call("z_kuroiro", &p.s.ctx);
                p.h.stream("z_mes", {"Ready", 4, 68});
            });
            if (frame >= c.from) {
                EXPECT_EQ(hooks::counts.scratches, 0) << c.what << ", frame " << frame;
                EXPECT_EQ(hooks::counts.texts, c.reaching) << c.what << ", frame " << frame;
            }
            ASSERT_EQ(differing(), 0) << c.what << ", frame " << frame;
        }
        use_font(fast->s.font);
    }
    hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
    DeleteObject(smooth);
}

// ---- multi-byte code pages ----------------------------------------------------------------
// Labels in a Japanese font and code page (932): whole texts are kept, so
// what a character is never matters, however its bytes fall.
TEST_F(paths, MultiByteTextPaintsTheSame)
{
    auto japanese = [](int height, int quality) {
        return font_with(height, [quality](LOGFONTA &lf) {
            lf.lfCharSet = SHIFTJIS_CHARSET;
            lf.lfQuality = (BYTE)quality;
            strcpy(lf.lfFaceName, "VL PGothic");
        });
    };
    struct {
        const char *what;
        HFONT font;
    } faces[] = {{"binary", japanese(12, NONANTIALIASED_QUALITY)}, {"smoothed", japanese(20, ANTIALIASED_QUALITY)}};
    const char *const texts[] = {
        "\x83\x65\x83\x58\x83\x67",          // katakana: three double-byte characters
        "OK \x93\xfa\x96\x7b\x8c\xea 12",    // single and double bytes mixed, with spaces
        "\x83\x5c\x83\x7c\x95\x5c",          // trail bytes 0x5C and 0x7C, as '\' and '|' are in ASCII
        "ab\x83",                            // it ends inside a character
        " \x88\xea",                         // a space first, then a character
    };
    ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::counted));
    for (auto &f : faces) {
        use_font(f.font);
        char face[LF_FACESIZE] = {};
        GetTextFaceA(fast->s.ctx.buffer_dc, sizeof face, face);
        ASSERT_STREQ(face, "VL PGothic") << "the Japanese face is not in the prefix";
        for (const char *t : texts) {
            int y = 10;
            for (int extra : {0, 5, 0}) {  // plain, justified, plain again
                both([extra](side &p) { SetTextJustification(p.s.ctx.buffer_dc, extra, extra ? 2 : 0); });
                auto frame = [&](side &p) {
                    p.h.call("z_haiiro", &p.s.ctx);
                    p.h.stream("z_boxf", {0, y - 3, 159, y + 25});
                    p.h.call("z_kuroiro", &p.s.ctx);
                    p.h.stream("z_mes", {t, 4, y});
                };
                both(frame);  // met
                both(frame);  // learnt
                hooks::counts = {};
                both(frame);
                EXPECT_EQ(hooks::counts.texts, extra ? 1 : 0) << f.what << ": '" << t << "', justified by " << extra;
                ASSERT_EQ(differing(), 0) << f.what << ": '" << t << "', justified by " << extra;
                y += 36;
            }
        }
        use_font(fast->s.font);
    }
    hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
    for (auto &f : faces) DeleteObject(f.font);
}

// Hundreds of labels in one frame are all kept: the tables start again only
// when they are full, not when some of their entries happen to sit side by
// side.
TEST_F(paths, ManyLabelsAreAllKept)
{
    ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::counted));
    auto frame = [](side &p) {
        p.h.call("z_kuroiro", &p.s.ctx);
        for (int n = 0; n < 700; n++) p.h.stream("z_mes", {("Label " + std::to_string(n)).c_str(), 2, n % 100});
    };
    both(frame);  // met
    both(frame);  // learnt
    hooks::counts = {};
    both(frame);
    EXPECT_EQ(hooks::counts.texts, 0);
    EXPECT_EQ(hooks::counts.scratches, 0);
    EXPECT_EQ(differing(), 0);
    hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
}

// Labels over a backdrop shaded row by row, each over a dozen colours or
// so, more of them than the store has room for over all their colours:
// some are written directly, the others go to GDI, and steady frames paint
// nothing anew on a scratch, as GDI would outrun that many times over.
TEST_F(paths, ManySmoothedLabelsOverAShadedBackdropPaintNothingAnew)
{
    make_sides(640, 480);
    HFONT smooth = font_with(17, [](LOGFONTA &lf) { lf.lfQuality = ANTIALIASED_QUALITY; });
    use_font(smooth);
    ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::counted));
    auto frame = [](side &p) {
        for (int y = 0; y < 480; y++) {
            p.h.call("z_color", &p.s.ctx, y / 2, 120 + y % 2 * 40, 255 - y / 2);
            p.h.stream("z_boxf", {0, y, 639, y});
        }
        p.h.call("z_siroiro", &p.s.ctx);
        for (int n = 0; n < 120; n++)
            p.h.stream("z_mes", {("Item " + std::to_string(n)).c_str(), 4 + 80 * (n % 8), 3 + 31 * (n / 8)});
    };
    for (int k = 0; k < 8; k++) {
        hooks::counts = {};
        both(frame);
        ASSERT_EQ(differing(), 0) << "frame " << k;
        if (k >= 3) {
            EXPECT_EQ(hooks::counts.scratches, 0) << "frame " << k;
            EXPECT_LT(hooks::counts.texts, 120) << "frame " << k;
        }
    }
    hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
    use_font(fast->s.font);
    fast.reset();
    gdi.reset();
    DeleteObject(smooth);
}

// Texts over a few colours that fill most of the store by themselves, and
// labels over many colours besides: once the store has started again with
// both, the labels give way to the texts, and the frames paint nothing anew.
TEST_F(paths, LabelsOverManyColoursGiveWayWhenTheStoreFillsWithThem)
{
    make_sides(640, 480);
    HFONT big = font_with(26, [](LOGFONTA &lf) { lf.lfQuality = ANTIALIASED_QUALITY; });
    HFONT small = font_with(17, [](LOGFONTA &lf) { lf.lfQuality = ANTIALIASED_QUALITY; });
    ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::counted));
    auto frame = [&](side &p) {
        for (int c = 0; c < 640; c++) {  // four colours a pixel wide under the texts
            p.h.call("z_color", &p.s.ctx, c % 4 * 60, 90, 140);
            p.h.stream("z_boxf", {c, 0, c, 239});
        }
        for (int y = 240; y < 480; y += 2) {  // a colour every two rows under the labels
            p.h.call("z_color", &p.s.ctx, y / 2, 120, 255 - y / 2);
            p.h.stream("z_boxf", {0, y, 639, y + 1});
        }
        p.h.call("z_siroiro", &p.s.ctx);
        SelectObject(p.s.ctx.buffer_dc, big);
        for (int n = 0; n < 8; n++)
            p.h.stream("z_mes", {("Status " + std::to_string(n) + ": all frames are painted, the store fills").c_str(),
                                 3, 2 + 29 * n});
        SelectObject(p.s.ctx.buffer_dc, small);
        for (int n = 0; n < 40; n++)
            p.h.stream("z_mes", {("Item " + std::to_string(n)).c_str(), 4 + 80 * (n % 8), 245 + 45 * (n / 8)});
        SelectObject(p.s.ctx.buffer_dc, p.s.font);
    };
    for (int k = 0; k < 12; k++) {
        hooks::counts = {};
        both(frame);
        ASSERT_EQ(differing(), 0) << "frame " << k;
        if (k >= 8) {
            EXPECT_EQ(hooks::counts.scratches, 0) << "frame " << k;
            EXPECT_LE(hooks::counts.texts, 40) << "frame " << k << ": the texts over four colours written directly";
        }
    }
    hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
    fast.reset();
    gdi.reset();
    DeleteObject(big);
    DeleteObject(small);
}

// A store that fills slowly, over many frames, keeps the labels over many
// colours it held when it started again.
TEST_F(paths, LabelsOverManyColoursKeepTheirPlaceInAStoreThatFillsSlowly)
{
    make_sides(640, 120);
    HFONT big = font_with(26, [](LOGFONTA &lf) { lf.lfQuality = ANTIALIASED_QUALITY; });
    HFONT small = font_with(17, [](LOGFONTA &lf) { lf.lfQuality = ANTIALIASED_QUALITY; });
    ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::counted));
    auto labels = [&](side &p) {
        for (int y = 0; y < 60; y += 2) {  // a colour every two rows
            p.h.call("z_color", &p.s.ctx, 4 * y, 120, 255 - 4 * y);
            p.h.stream("z_boxf", {0, y, 639, y + 1});
        }
        p.h.call("z_siroiro", &p.s.ctx);
        SelectObject(p.s.ctx.buffer_dc, small);
        for (int n = 0; n < 4; n++) p.h.stream("z_mes", {("Item " + std::to_string(n)).c_str(), 4 + 80 * n, 20});
        SelectObject(p.s.ctx.buffer_dc, p.s.font);
    };
    for (int k = 0; k < 3; k++) both(labels);
    both([](side &p) {
        for (int k = 0; k < 12000; k++) p.h.call("z_mouse", k % 600, 50, 640, 120);
    });
    // Texts enough to fill the store, each met twice, over one colour.
    both([&](side &p) {
        p.h.call("z_kuroiro", &p.s.ctx);
        p.h.stream("z_boxf", {0, 60, 639, 119});
        p.h.call("z_siroiro", &p.s.ctx);
        SelectObject(p.s.ctx.buffer_dc, big);
        for (int n = 0; n < 60; n++)
            for (int k = 0; k < 2; k++)
                p.h.stream("z_mes", {("Status " + std::to_string(n) + ": the store fills, slowly, with texts").c_str(),
                                     3, 70});
        SelectObject(p.s.ctx.buffer_dc, p.s.font);
    });
    for (int k = 0; k < 3; k++) {
        hooks::counts = {};
        both(labels);
        ASSERT_EQ(differing(), 0) << "frame " << k;
    }
    EXPECT_EQ(hooks::counts.texts, 0) << "labels over many colours after the store started again";
    hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
    fast.reset();
    gdi.reset();
    DeleteObject(big);
    DeleteObject(small);
}

// More smoothed texts, over more colours, than the store holds: it starts
// again, also while one text is being painted over its colours, and every
// pixel stays GDI's.
TEST_F(paths, SmoothedTextsBeyondTheStorePaintTheSame)
{
    make_sides(640, 60);
    HFONT big = font_with(26, [](LOGFONTA &lf) { lf.lfQuality = ANTIALIASED_QUALITY; });
    use_font(big);
    ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::counted));
    int direct = 0;
    for (int n = 0; n < 90; n++) {
        std::string t = "Status " + std::to_string(n) + ": all frames are painted, and the store fills";
        auto frame = [&](side &p) {
            for (int c = 0; c < 640; c += 2) {  // two colours a pixel wide, a third for each text
                p.h.call("z_color", &p.s.ctx, c % 4 ? 30 : 220, n * 2, 140);
                p.h.stream("z_boxf", {c, 0, c, 59});
            }
            p.h.call("z_siroiro", &p.s.ctx);
            p.h.stream("z_mes", {t.c_str(), 3, 12});
        };
        for (int k = 0; k < 3; k++) {
            hooks::counts = {};
            both(frame);
            ASSERT_EQ(differing(), 0) << "'" << t << "', round " << k;
            if (k == 2) direct += hooks::counts.texts == 0;
        }
    }
    // Written directly mostly, not stepping aside for good once it is full.
    EXPECT_GT(direct, 60);
    hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
    use_font(fast->s.font);
    fast.reset();
    gdi.reset();
    DeleteObject(big);
}
