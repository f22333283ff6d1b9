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

// What a draw starts from: a text and four coordinates, drawn before the
// export is.
struct dice {
    std::mt19937 &rng;
    int32_t pick(int lo, int hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); }
    int32_t coord()
    {
        switch (pick(0, 9)) {
        case 0: return pick(-400, 400);
        case 1: return (int32_t)rng();
        default: return pick(-20, 180);
        }
    }
    int32_t slot() { return pick(0, 9) == 0 ? pick(-2, 18) : pick(0, 5); }
    const char *text = words[pick(0, (int)(sizeof words / sizeof *words) - 1)];
    std::vector<int32_t> c4 = {coord(), coord(), coord(), coord()};
};

// The ints and the text of one call.
struct drawn {
    std::vector<int32_t> ints;
    const char *text = nullptr;
};

// The exports drawn with arguments of their own measure; `weight` is how
// many of the draws fall on one. "frame" is a frame's input and its begin
// (z_mouse, z_bl_bt, z_aDDbT).
struct tuned_draw {
    const char *name;
    int weight;
    drawn (*draw)(dice &);
};
inline const tuned_draw tuned_draws[] = {
    {"z_boxf", 1, [](dice &d) { return drawn{d.c4}; }},
    {"z_line", 1, [](dice &d) { return drawn{d.c4}; }},
    {"z_lline", 1, [](dice &d) { return drawn{d.c4}; }},
    {"z_xline", 1, [](dice &d) { return drawn{{d.c4[0], d.c4[1], d.c4[2]}}; }},
    {"z_yline", 1, [](dice &d) { return drawn{{d.c4[0], d.c4[1], d.c4[2]}}; }},
    {"drw_btn", 1, [](dice &d) { return drawn{{d.c4[0], d.c4[1]}}; }},
    {"z_pset", 1, [](dice &d) { return drawn{{d.c4[0], d.c4[1]}}; }},
    {"z_lo_line", 1, [](dice &d) { return drawn{d.c4}; }},
    {"z_lo_boxf", 1, [](dice &d) { return drawn{d.c4}; }},
    {"z_mes", 2, [](dice &d) { return drawn{{d.coord(), d.coord()}, d.text}; }},
    {"z_gcopy", 1, [](dice &d) { return drawn{{1, d.pick(-5, 40), d.pick(-5, 40), d.pick(-5, 50), d.pick(-5, 50), d.coord(), d.coord()}}; }},
    {"z_demdy02", 1, [](dice &d) { return drawn{{d.pick(-5, 200), d.pick(-5, 150)}}; }},
    {"z_demdy02ex", 1, [](dice &d) { return drawn{d.c4}; }},
    {"z_demdy02exa", 1, [](dice &d) { return drawn{{d.pick(-5, 200), d.pick(-5, 150), d.c4[0], d.c4[1], d.c4[2], d.c4[3]}}; }},
    {"z_demdy03", 1, [](dice &d) { return drawn{{d.coord(), d.pick(-2, 40), d.pick(-2, 8), d.pick(-1, 4)}}; }},
    {"z_demdy04", 1, [](dice &d) { return drawn{{d.coord(), d.coord(), d.pick(-10, 150), d.pick(-10, 100)}}; }},
    {"z_demdy05", 1, [](dice &d) { return drawn{{d.coord(), d.coord(), d.pick(-10, 150)}}; }},
    {"z_demdy06", 1, [](dice &d) { return drawn{{d.coord(), d.coord(), d.pick(-10, 150)}}; }},
    {"z_demdy07", 1, [](dice &d) { return drawn{{d.coord(), d.coord(), d.pick(-10, 150)}}; }},
    {"z_demdy08", 1, [](dice &d) { return drawn{{d.coord(), d.pick(-5, 60), d.pick(-5, 70), d.coord(), d.pick(-5, 60), d.pick(-5, 20)}}; }},
    {"z_demdy09", 1, [](dice &d) { return drawn{{d.coord(), d.pick(-5, 60), d.pick(-5, 70), d.coord(), d.pick(-5, 60), d.pick(-5, 20)}}; }},
    {"z_mado", 2, [](dice &d) { return drawn{{d.slot(), d.pick(0, 120), d.pick(0, 80), d.pick(-10, 120), d.pick(-10, 90), d.pick(0, 1)}, d.text}; }},
    {"z_demdy04a", 1, [](dice &d) { return drawn{{d.slot(), d.pick(0, 120), d.pick(0, 80)}}; }},
    {"z_mado_mes", 1, [](dice &d) { return drawn{{d.slot(), d.pick(-5, 100), d.pick(-5, 60)}, d.text}; }},
    {"z_mado_boxf", 1, [](dice &d) { return drawn{{d.slot(), d.pick(-5, 100), d.pick(-5, 60), d.pick(-5, 40), d.pick(-5, 40)}}; }},
    {"z_mado_lline", 1, [](dice &d) { return drawn{{d.slot(), d.pick(-5, 100), d.pick(-5, 60), d.pick(-5, 100), d.pick(-5, 60)}}; }},
    {"z_mado_gcopy", 1, [](dice &d) { return drawn{{d.slot(), 1, d.pick(0, 40), d.pick(0, 30), d.pick(0, 30), d.pick(0, 30), d.pick(-5, 60), d.pick(-5, 40)}}; }},
    {"z_mado_button", 1, [](dice &d) { return drawn{{d.slot(), d.pick(-5, 80), d.pick(-5, 50), d.pick(0, 70), d.pick(0, 20), d.pick(0, 10), d.pick(0, 4)}, d.text}; }},
    {"z_mado_button_revs", 1, [](dice &d) { return drawn{{d.slot(), d.pick(-5, 80), d.pick(-5, 50), d.pick(0, 70), d.pick(0, 20), d.pick(0, 10), d.pick(0, 4)}, d.text}; }},
    {"z_mado_button_o", 1, [](dice &d) { return drawn{{d.slot(), d.pick(-5, 80), d.pick(-5, 50), d.pick(0, 70), d.pick(0, 20), d.pick(0, 10), d.pick(0, 4), d.pick(0, 3)}, d.text}; }},
    {"z_bUt", 1, [](dice &d) { return drawn{{d.pick(0, 3), d.pick(0, 5)}, d.text}; }},
    {"z_a_bUt", 1, [](dice &d) { return drawn{{d.pick(0, 3), d.pick(0, 5)}, d.text}; }},
    {"z_demdy01", 1, [](dice &d) { return drawn{{0, 0, d.pick(-1, 3)}}; }},
    {"z_mdbt02", 1, [](dice &d) { return drawn{{d.pick(-9, 99), d.pick(-9, 99), d.pick(0, 9), d.pick(0, 9), d.pick(0, 1)}}; }},
    {"z_sentaku", 1, [](dice &) { return drawn{}; }},
    {"z_sentakukuro", 1, [](dice &) { return drawn{}; }},
    {"z_color", 1, [](dice &d) { return drawn{{d.pick(0, 9) ? d.pick(0, 255) : -1, d.pick(0, 255), d.pick(0, 255)}}; }},
    {"z_mado_color", 1, [](dice &d) { return drawn{{0, d.pick(-1, 4)}}; }},
};

// The exports random_call leaves out, and why. Any other export of the
// table is drawn, by its row above or else by its letters (drawn_by_letters).
struct left_out {
    const char *name;
    const char *why;
};
inline const left_out not_drawn[] = {
    {"z_las", "does nothing"},
    {"z_get_bt_hx", "paints nothing"}, {"z_get_bt_hy", "paints nothing"},
    {"z_bl_mia", "paints nothing"}, {"z_bl_mib", "paints nothing"},
    {"z_siroiro", "a fixed colour: z_color draws any"}, {"z_kuroiro", "a fixed colour: z_color draws any"},
    {"z_haiiroii", "a fixed colour: z_color draws any"}, {"z_aoiro", "a fixed colour: z_color draws any"},
    {"z_kiiroiro", "a fixed colour: z_color draws any"}, {"z_akairo", "a fixed colour: z_color draws any"},
    {"z_midoriiro", "a fixed colour: z_color draws any"}, {"z_murasakiiro", "a fixed colour: z_color draws any"},
    {"z_haiiro", "a themed colour: z_color draws any"}, {"z_haiiroi", "a themed colour: z_color draws any"},
    {"z_mado_line", "the fill of z_mado_boxf"},
    {"z_resetF_B", "paints nothing"},
    {"z_mdbt01", "an editor panel: z_mdbt02 stands for them"}, {"z_mdbt03", "an editor panel: z_mdbt02 stands for them"},
    {"z_mdbt04", "an editor panel: z_mdbt02 stands for them"}, {"z_mdbt05", "paints nothing"},
    {"z_linea", "writes the pixels itself on both paths"}, {"drawgcopy", "writes the pixels itself on both paths"},
    {"drawgcopyb", "writes the pixels itself on both paths"},
    {"func1", "paints nothing"}, {"func4x", "paints nothing"}, {"func4y", "paints nothing"},
    {"functest", "paints nothing"}, {"func2", "its message box waits for a person"}, {"func3", "paints nothing"},
    {"stt0", "does nothing"}, {"z_sttk", "does nothing"},
};

// An export with no row of its own: its ints and its text from its letters,
// as run() passes them; false for a letter run() has nothing to pass for.
inline bool drawn_by_letters(const char *args, bool stream, dice *d, drawn *out)
{
    for (const char *k = args; *k; k++) {
        if (*k == 'S' && !stream) continue;
        int32_t v = 0;
        switch (*k) {
        case 't':
            if (!stream) return false;
            if (out) out->text = d->text;
            continue;
        case 'x': case 'y': if (d) v = d->coord(); break;
        case 'w': case 'u': case 'j': case 'g': case 'k': if (d) v = d->slot(); break;
        case 'o': v = 1; break;
        case 'i': case 'b': case 'h': case '-': if (d) v = d->pick(-5, 100); break;
        default: return false;
        }
        if (out) out->ints.push_back(v);
    }
    return true;
}

inline bool is_frame_input(const char *name)
{
    return !strcmp(name, "z_mouse") || !strcmp(name, "z_bl_bt") || !strcmp(name, "z_aDDbT");
}

// What random_call draws from: the rows above, every export of the table
// neither tuned nor left out nor a frame's input, then the frame. An export
// whose letters cannot be drawn is in none of them (see the test of the
// table's reach).
struct draw_row {
    const char *name;
    int weight;
    drawn (*draw)(dice &);  // null: by its letters
    const char *args;
    bool stream;
};
inline const std::vector<draw_row> &draw_rows()
{
    static const std::vector<draw_row> rows = [] {
        std::vector<draw_row> out;
        for (const tuned_draw &t : tuned_draws) out.push_back({t.name, t.weight, t.draw, nullptr, false});
        for (const export_line &e : export_table) {
            bool known = is_frame_input(e.name);
            for (const tuned_draw &t : tuned_draws) known |= !strcmp(t.name, e.name);
            for (const left_out &l : not_drawn) known |= !strcmp(l.name, e.name);
            if (!known && drawn_by_letters(e.args, e.stream, nullptr, nullptr))
                out.push_back({e.name, 1, nullptr, e.args, e.stream});
        }
        out.push_back({"frame", 1, [](dice &d) { return drawn{{d.pick(0, 160), d.pick(0, 120), d.pick(0, 1), d.pick(0, 1)}}; },
                       nullptr, false});
        return out;
    }();
    return rows;
}

inline call random_call(std::mt19937 &rng)
{
    dice d{rng};
    int total = 0;
    for (const draw_row &r : draw_rows()) total += r.weight;
    int n = d.pick(0, total - 1);
    for (const draw_row &r : draw_rows()) {
        if ((n -= r.weight) >= 0) continue;
        drawn x;
        if (r.draw) x = r.draw(d);
        else drawn_by_letters(r.args, r.stream, &d, &x);
        return {r.name, x.ints, x.text};
    }
    return {"frame", {}, nullptr};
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
