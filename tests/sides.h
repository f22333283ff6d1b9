// Two copies of the library side by side, for the tests that hold both
// paint paths themselves: the one that writes fills and text straight into
// the pixels, and one loaded with TESMOR_PAINT=gdi. Both get the same calls
// on screens alike in every way, and must paint the same pixels. Random
// calls of every painting export, and the fonts the tests make.
#pragma once
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "picture.h"

using hostsim::screen_kind;

struct side {
    hostsim::host h;
    hostsim::screen &s, &src;
    script_array items{1024}, xs{64}, ys{64}, folded{64}, hot{64}, drags{128}, mode{4};
    side(hostsim::host::paint p, int w, int hgt, screen_kind kind)
        : h(p), s(h.make_screen(0, w, hgt, false, kind)), src(h.make_screen(1, 48, 40))
    {
    }
};

struct paths : ::testing::Test {
    std::unique_ptr<side> fast, gdi;

    // Both libraries loaded afresh, their screens of this size and kind.
    void make_sides(int w = 160, int h = 120, screen_kind kind = {})
    {
        fast.reset();
        gdi.reset();
        fast.reset(new side(hostsim::host::paint::direct, w, h, kind));
        gdi.reset(new side(hostsim::host::paint::gdi, w, h, kind));
        both([](side &p) {
            p.s.clear(UNTOUCHED);
            for (int y = 0; y < p.src.h(); y++)
                for (int x = 0; x < p.src.w(); x++) p.src.set_pixel(x, y, rgb(x * 5, y * 6, 77));
        });
    }
    void SetUp() override { make_sides(); }

    // The same step on both sides.
    void both(const std::function<void(side &)> &step)
    {
        step(*fast);
        step(*gdi);
    }
    // How many pixels differ; -1 when none does but the padding of the rows
    // does, which GDI never writes.
    int differing() const
    {
        const hostsim::screen &a = fast->s, &b = gdi->s;
        if (a.bits && b.bits && memcmp(a.bits, b.bits, (size_t)a.stride * (size_t)a.h()) == 0) return 0;
        int n = differing_pixels(a, b);
        return n || !a.bits ? n : -1;
    }
    // The host puts a font of its own into both screens' DCs.
    void use_font(HFONT f)
    {
        both([f](side &p) { SelectObject(p.s.ctx.buffer_dc, f); });
    }
};

// ---- random sequences of every painting export --------------------------------------------

// The ints go to the export's int arguments in order, the text to its text;
// which arguments it takes, and their order, is the table of exports'.
struct call {
    const char *name;
    std::vector<int32_t> ints;
    const char *text;
};

static const char *const words[] = {" OK", "Cancel", "File", "   edit", "Allani -2147483648", "x", "",
                                    "The quick brown fox", "Patrn 3", "~!@#$%^&*()_+{}|:<>?",
                                    "OK \x83\x65\x83\x5c\x83\x7c", "ab\x83"};  // Japanese, one cut short

inline call random_call(std::mt19937 &rng)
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
    const char *text = words[pick(0, (int)(sizeof words / sizeof *words) - 1)];
    std::vector<int32_t> c4 = {coord(), coord(), coord(), coord()};
    switch (pick(0, 40)) {
    case 0: return {"z_boxf", c4, nullptr};
    case 1: return {"z_line", c4, nullptr};
    case 2: return {"z_lline", c4, nullptr};
    case 3: return {"z_xline", {c4[0], c4[1], c4[2]}, nullptr};
    case 4: return {"z_yline", {c4[0], c4[1], c4[2]}, nullptr};
    case 5: return {"drw_btn", {c4[0], c4[1]}, nullptr};
    case 6: return {"z_pset", {c4[0], c4[1]}, nullptr};
    case 7: return {"z_lo_line", c4, nullptr};
    case 8: return {"z_lo_boxf", c4, nullptr};
    case 9: case 10: return {"z_mes", {coord(), coord()}, text};
    case 11: return {"z_gcopy", {1, pick(-5, 40), pick(-5, 40), pick(-5, 50), pick(-5, 50), coord(), coord()}, nullptr};
    case 12: return {"z_demdy02", {pick(-5, 200), pick(-5, 150)}, nullptr};
    case 13: return {"z_demdy02ex", c4, nullptr};
    case 14: return {"z_demdy02exa", {pick(-5, 200), pick(-5, 150), c4[0], c4[1], c4[2], c4[3]}, nullptr};
    case 15: return {"z_demdy03", {coord(), pick(-2, 40), pick(-2, 8), pick(-1, 4)}, nullptr};
    case 16: return {"z_demdy04", {coord(), coord(), pick(-10, 150), pick(-10, 100)}, nullptr};
    case 17: return {"z_demdy05", {coord(), coord(), pick(-10, 150)}, nullptr};
    case 18: return {"z_demdy06", {coord(), coord(), pick(-10, 150)}, nullptr};
    case 19: return {"z_demdy07", {coord(), coord(), pick(-10, 150)}, nullptr};
    case 20: return {"z_demdy08", {coord(), pick(-5, 60), pick(-5, 70), coord(), pick(-5, 60), pick(-5, 20)}, nullptr};
    case 21: return {"z_demdy09", {coord(), pick(-5, 60), pick(-5, 70), coord(), pick(-5, 60), pick(-5, 20)}, nullptr};
    case 22: case 23: return {"z_mado", {slot(), pick(0, 120), pick(0, 80), pick(-10, 120), pick(-10, 90), pick(0, 1)}, text};
    case 24: return {"z_demdy04a", {slot(), pick(0, 120), pick(0, 80)}, nullptr};
    case 25: return {"z_mado_mes", {slot(), pick(-5, 100), pick(-5, 60)}, text};
    case 26: return {"z_mado_boxf", {slot(), pick(-5, 100), pick(-5, 60), pick(-5, 40), pick(-5, 40)}, nullptr};
    case 27: return {"z_mado_lline", {slot(), pick(-5, 100), pick(-5, 60), pick(-5, 100), pick(-5, 60)}, nullptr};
    case 28: return {"z_mado_gcopy", {slot(), 1, pick(0, 40), pick(0, 30), pick(0, 30), pick(0, 30), pick(-5, 60), pick(-5, 40)}, nullptr};
    case 29: return {"z_mado_button", {slot(), pick(-5, 80), pick(-5, 50), pick(0, 70), pick(0, 20), pick(0, 10), pick(0, 4)}, text};
    case 30: return {"z_mado_button_revs", {slot(), pick(-5, 80), pick(-5, 50), pick(0, 70), pick(0, 20), pick(0, 10), pick(0, 4)}, text};
    case 31: return {"z_mado_button_o", {slot(), pick(-5, 80), pick(-5, 50), pick(0, 70), pick(0, 20), pick(0, 10), pick(0, 4), pick(0, 3)}, text};
    case 32: return {"z_bUt", {pick(0, 3), pick(0, 5)}, text};
    case 33: return {"z_a_bUt", {pick(0, 3), pick(0, 5)}, text};
    case 34: return {"z_demdy01", {0, 0, pick(-1, 3)}, nullptr};
    case 35: return {"z_mdbt02", {pick(-9, 99), pick(-9, 99), pick(0, 9), pick(0, 9), pick(0, 1)}, nullptr};
    case 36: return {"z_sentaku", {}, nullptr};
    case 37: return {"z_sentakukuro", {}, nullptr};
    case 38: return {"z_color", {pick(0, 9) ? pick(0, 255) : -1, pick(0, 255), pick(0, 255)}, nullptr};
    case 39: return {"z_mado_color", {0, pick(-1, 4)}, nullptr};
    default: return {"frame", {pick(0, 160), pick(0, 120), pick(0, 1), pick(0, 1)}, nullptr};
    }
}

inline void run(side &p, const call &c)
{
    std::string n = c.name;
    screen_ctx *sc = &p.s.ctx;
    auto at = [&](size_t k) { return k < c.ints.size() ? c.ints[k] : 0; };
    if (n == "frame") {
        p.h.call("z_mouse", at(0), at(1), 160, 120);
        p.h.call("z_bl_bt", at(2) ? 512 : 0, at(3));
        p.h.stream("z_aDDbT", {p.items, p.xs, p.ys, p.folded, p.hot, p.drags});
    } else {
        const export_line &e = export_named(c.name);
        size_t next = 0;
        auto take = [&] { return next < c.ints.size() ? c.ints[next++] : 0; };
        if (!e.stream) {
            int32_t a[4];
            for (int k = 0; k < 4; k++) a[k] = e.args[k] == 'S' ? (int32_t)(intptr_t)sc : take();
            p.h.call(c.name, a[0], a[1], a[2], a[3]);
        } else {
            std::vector<arg> args;
            for (const char *k = e.args; *k; k++) {
                if (*k == 't') args.emplace_back(c.text);
                else args.emplace_back(take());
            }
            EXPECT_EQ(next, c.ints.size()) << c.name << ": ints left over or missing";
            p.h.stream(c.name, args);
        }
    }
}

// A text of n letters, a to z and again.
inline std::string letters(int n)
{
    std::string t;
    for (int k = 0; k < n; k++) t += (char)('a' + k % 26);
    return t;
}

// A Tahoma font of this pixel height, binary (not smoothed), as tweak changes it.
inline HFONT font_with(int height, const std::function<void(LOGFONTA &)> &tweak = {})
{
    LOGFONTA lf{};
    lf.lfHeight = -height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    strcpy(lf.lfFaceName, "Tahoma");
    if (tweak) tweak(lf);
    return CreateFontIndirectA(&lf);
}
