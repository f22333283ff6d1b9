// The two paint paths side by side in one run: the library as it loads,
// writing fills and text into the pixels itself, against a second copy of
// it loaded with TESMOR_PAINT=gdi. Each figure is fast / GDI, timed in
// alternating batches.
#include <algorithm>
#include <cstring>
#include <memory>
#include <map>
#include <string>

#include "editor.h"
#include "hooks.h"
#include "hostsim.h"
#include "measure.h"

namespace bench {

extern const demo::input steady;  // frame.cpp
void bring_to_busy_state(demo::editor &ed);

using hostsim::script_array;

static std::unique_ptr<hostsim::host> load(bool gdi)
{
    return std::make_unique<hostsim::host>(gdi ? hostsim::host::paint::gdi : hostsim::host::paint::direct);
}

// The reference interface: a 640 x 480 screen with its frame, 6 windows of
// 5 push buttons, a menu bar of 8 titles with the list of 10 items of one
// open and one item under the pointer.
// Its labels in English, or in Japanese (code page 932).
struct reference {
    hostsim::host &h;
    hostsim::screen &s;
    bool japanese;
    script_array six[6] = {script_array{1024}, script_array{64}, script_array{64},
                           script_array{64},   script_array{64}, script_array{128}};
    explicit reference(hostsim::host &host, HFONT font = nullptr, bool japanese_labels = false)
        : h(host), s(host.make_screen(0, 640, 480)), japanese(japanese_labels)
    {
        if (font) SelectObject(s.ctx.buffer_dc, font);
        frame(150, 8, true);  // opens menu 2
        frame(160, 80, false);
    }
    ~reference() { SelectObject(s.ctx.buffer_dc, s.font); }
    void frame(int x, int y, bool press)
    {
        h.call("z_mouse", x, y, 640, 480);
        h.call("z_bl_bt", press ? 512 : 0, press ? 1 : 0);
        h.stream("z_aDDbT", {six[0], six[1], six[2], six[3], six[4], six[5]});
        h.call("z_sentakukuro", &s.ctx);
        h.call("z_demdy02", &s.ctx, 640, 480);
        static const char *const labels[2][5] = {
            {" New", " Open", " Save", " Close", " Quit"},
            {" \x90\x56\x8b\x4b", " \x8a\x4a\x82\xad", " \x95\xdb\x91\xb6", " \x95\xc2\x82\xb6\x82\xe9",
             " \x8f\x49\x97\xb9"}};
        static const char *const titles[2][8] = {
            {"File", "Edit", "View", "Sprite", "Anim", "Layer", "Tools", "Help"},
            {"\x83\x74\x83\x40\x83\x43\x83\x8b", "\x95\xd2\x8f\x57", "\x95\x5c\x8e\xa6", "\x83\x58\x83\x76\x83\x89\x83\x43\x83\x67",
             "\x83\x41\x83\x6a\x83\x81", "\x83\x8c\x83\x43\x83\x84\x81\x5b", "\x83\x63\x81\x5b\x83\x8b", "\x83\x77\x83\x8b\x83\x76"}};
        const char *window = japanese ? "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45" : "Window";
        const char *item = japanese ? "\x8d\x80\x96\xda" : "Item";
        for (int w = 0; w < 6; w++) {
            h.stream("z_mado", {window, w, 180, 120, 20 + 205 * (w % 3), 20 + 200 * (w / 3), 0});
            for (int b = 0; b < 5; b++)
                h.stream("z_mado_button", {labels[japanese][b], w, 8 + 80 * (b % 2), 8 + 22 * (b / 2), 0, 0, 8, 0});
        }
        for (int m = 0; m < 8; m++) {
            h.stream("z_bUt", {titles[japanese][m], m, m == 2 ? 10 : 3});
            for (int j = 0; j < (m == 2 ? 10 : 3); j++) h.stream("z_a_bUt", {item, m, j});
        }
        h.call("z_sentaku", &s.ctx);
    }
};

// How many of one frame's texts the direct path wrote into the pixels and how
// many it left to GDI, and why: the library's own counts of its choices.
template <class Fast>
static void texts_of(const char *name, hostsim::host &fast, Fast fast_frame)
{
    auto before = hooks::paint_counts(fast.module());
    fast_frame();
    uint32_t direct = 0, all = 0;
    std::string why;
    for (const hooks::paint_count &c : hooks::paint_counts_since(fast.module(), before)) {
        all += c.texts;
        if (c.name == "PAINT_DIRECT")
            direct = c.texts;
        else if (c.texts)
            why += ", " + c.name + " " + std::to_string(c.texts);
    }
    printf("%s: %u of %u texts written direct, %u through GDI%s\n", name, direct, all, all - direct, why.c_str());
}

// The brushes and pens one frame makes, against twice the calls that end on
// a colour the screen did not hold before them: a call's colours are made
// once, at its end, and not at all when it ends where it began.
template <class Frame>
static void objects_of(const char *name, hostsim::host &h, Frame frame)
{
    frame();
    long new_colours = 0;
    std::map<const screen_ctx *, int32_t> held;
    h.after_call = [&] {
        for (int id = 0; id < 16; id++)
            if (hostsim::screen *s = h.find_screen(id)) {
                auto it = held.find(&s->ctx);
                if (it != held.end() && it->second != s->ctx.cur_color) new_colours++;
                held[&s->ctx] = s->ctx.cur_color;
            }
    };
    h.after_call();
    new_colours = 0;
    hooks::set_gdi_mode(h.module(), hooks::gdi_mode::counted);
    hooks::counts = {};
    frame();
    long made = hooks::counts.colours + hooks::counts.pens;
    hooks::set_gdi_mode(h.module(), hooks::gdi_mode::real);
    h.after_call = nullptr;
    printf("%s: %ld brushes and pens made in a frame, %ld calls end on a new colour\n", name, made, new_colours);
    report((std::string(name) + ": brushes and pens a frame, per call that ends on a new colour").c_str(),
           new_colours ? (double)made / (double)new_colours : (double)made, 2.0, "");
}

// Where one frame goes, from the counters: its fills and texts, written
// directly or through GDI and why, its colour commits, the questions it
// asks GDI by function, and the frame against a memset of the bytes its
// fills write.
template <class Frame>
static void where_it_goes(const char *name, hostsim::host &h, Frame frame)
{
    frame();
    auto before = hooks::paint_counts(h.module());
    uint32_t bytes_before = hooks::paint_fill_bytes(h.module());
    hooks::set_gdi_mode(h.module(), hooks::gdi_mode::faulty);  // fails nothing: no plan; tells the scratch's calls apart
    hooks::plan_faults({});
    hooks::tally.clear();
    hooks::tally_calls = true;
    frame();
    hooks::tally_calls = false;
    hooks::set_gdi_mode(h.module(), hooks::gdi_mode::real);
    uint32_t bytes = hooks::paint_fill_bytes(h.module()) - bytes_before;
    std::string fills, texts;
    for (const hooks::paint_count &c : hooks::paint_counts_since(h.module(), before)) {
        if (c.fills) fills += " " + c.name + " " + std::to_string(c.fills);
        if (c.texts) texts += " " + c.name + " " + std::to_string(c.texts);
    }
    printf("%s, where a frame goes: fills%s; texts%s; colour commits %ld\n", name, fills.c_str(), texts.c_str(),
           hooks::tally["SetBkMode"]);
    std::vector<std::pair<long, std::string>> asked;
    for (auto &[fn, n] : hooks::tally)
        if (fn != "SetBkMode" && fn != "SetTextColor" && fn != "CreateSolidBrush" && fn != "CreatePen" &&
            fn != "DeleteObject" && fn != "FillRect" && fn != "TextOutA")
            asked.push_back({n, fn});
    std::sort(asked.rbegin(), asked.rend());
    std::string q;
    for (auto &[n, fn] : asked) q += " " + fn + " " + std::to_string(n);
    printf("%s, GDI questions a frame:%s\n", name, q.c_str());
    std::vector<uint8_t> buffer(bytes ? bytes : 1);
    double t_frame = median_us(frame, 20);
    double t_memset = median_us([&] { memset(buffer.data(), (int)(t_frame) & 0xFF, buffer.size()); }, 50);
    figure((std::string(name) + ", the frame / a memset of the bytes its fills write").c_str(), t_frame / t_memset, "x");
}

static void frames()
{
    auto fast = load(false), gdi = load(true);
    {
        demo::editor a(*fast), b(*gdi);
        bring_to_busy_state(a);
        bring_to_busy_state(b);
        auto [tf, tg] = paired_us([&] { a.frame(steady); }, [&] { b.frame(steady); }, 5);
        printf("editor frame, a list open and a drag under way: %.1f us direct, %.1f us through GDI\n", tf, tg);
        report("editor frame, fast / GDI", tf / tg, 0.12);
        where_it_goes("editor frame", *fast, [&] { a.frame(steady); });
    }
    {
        reference a(*fast), b(*gdi);
        auto [tf, tg] = paired_us([&] { a.frame(160, 80, false); }, [&] { b.frame(160, 80, false); }, 5);
        printf("reference interface: %.1f us direct, %.1f us through GDI\n", tf, tg);
        report("reference interface, fast / GDI", tf / tg, 0.26);
        objects_of("reference interface", *fast, [&] { a.frame(160, 80, false); });
        where_it_goes("reference interface", *fast, [&] { a.frame(160, 80, false); });
    }
    // The same in fonts a host may select: smoothed, and Japanese.
    HFONT smooth = CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               ANTIALIASED_QUALITY, DEFAULT_PITCH, "Tahoma");
    HFONT japanese = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, "VL PGothic");
    // The reference interface in a font the host selected, its texts learnt.
    auto reference_in = [&](HFONT font, bool japanese_labels, const char *font_said, const std::string &what) {
        reference a(*fast, font, japanese_labels), b(*gdi, font, japanese_labels);
        auto frame_a = [&] { a.frame(160, 80, false); };
        auto frame_b = [&] { b.frame(160, 80, false); };
        for (int i = 0; i < 20; i++) frame_a(), frame_b();
        auto [tf, tg] = paired_us(frame_a, frame_b, 5);
        printf("reference interface in %s, smoothed: %.1f us direct, %.1f us through GDI\n", font_said, tf, tg);
        report(("reference interface " + what + ", fast / GDI").c_str(), tf / tg, 0.38);
        texts_of(("reference interface " + what).c_str(), *fast, frame_a);
    };
    reference_in(smooth, false, "Tahoma 24", "in a smoothed font");
    reference_in(japanese, true, "Japanese, VL PGothic 20", "with Japanese labels");
    {
        demo::editor a(*fast), b(*gdi);
        for (demo::editor *e : {&a, &b}) SelectObject(e->screen().ctx.buffer_dc, smooth);
        bring_to_busy_state(a);
        bring_to_busy_state(b);
        // Frame after frame: what a frame meets the first time is learnt
        // before the frames are timed.
        for (int i = 0; i < 200; i++) a.frame(steady), b.frame(steady);
        auto [tf, tg] = paired_us([&] { a.frame(steady); }, [&] { b.frame(steady); }, 5);
        printf("editor frame in Tahoma 24, smoothed: %.1f us direct, %.1f us through GDI\n", tf, tg);
        report("editor frame in a smoothed font, fast / GDI", tf / tg, 0.2);
        texts_of("editor frame in a smoothed font", *fast, [&] { a.frame(steady); });
        // Once learnt, a frame paints nothing new on a scratch: the store
        // never starts again.
        hooks::set_gdi_mode(fast->module(), hooks::gdi_mode::counted);
        hooks::counts = {};
        for (int i = 0; i < 100; i++) a.frame(steady);
        long scratches = hooks::counts.scratches;
        hooks::set_gdi_mode(fast->module(), hooks::gdi_mode::real);
        report("texts painted anew on a scratch in 100 steady smoothed editor frames", (double)scratches, 0.0, "");
        for (demo::editor *e : {&a, &b}) SelectObject(e->screen().ctx.buffer_dc, e->screen().font);
    }
    DeleteObject(smooth);
    DeleteObject(japanese);
}

static void button_and_fill()
{
    auto fast = load(false), gdi = load(true);
    auto &sa = fast->make_screen(0, 640, 480);
    auto &sb = gdi->make_screen(0, 640, 480);
    script_array wx{64}, wy{64}, hot{64};
    wx[1] = 100, wy[1] = 100, hot[1] = 1;
    for (auto *h : {fast.get(), gdi.get()}) {
        h->call("z_get_bt_hx", wx.var());
        h->call("z_get_bt_hy", wy.var());
        h->call("z_bl_mib", hot.var());
    }
    auto button = [](hostsim::host &h, const char *label) {
        h.stream("z_mado_button", {label, 1, 10, 10, 0, 0, 8, 0});
    };
    auto [bf, bg] = paired_us([&] { button(*fast, " Button"); }, [&] { button(*gdi, " Button"); }, 50);
    printf("a window button: %.2f us direct, %.2f us through GDI\n", bf, bg);
    figure("one window button, fast / GDI", bf / bg, "x");  // no goal: its cost is the contract's own (below)
    // Where the time of the direct button goes: the label's space makes the
    // text path ask GDI whether the DC justifies text, and the face makes
    // four colour calls, each of which makes and deletes a brush and a pen.
    auto [nf, ng] = paired_us([&] { button(*fast, "Button"); }, [&] { button(*gdi, "Button"); }, 50);
    SIZE extent;
    WCHAR space = L' ';
    double ask = median_us([&] { GetTextExtentPoint32W(sa.ctx.buffer_dc, &space, 1, &extent); }, 200);
    double colour = median_us([&] { fast->call("z_kuroiro", &sa.ctx); }, 200);
    printf("the same button with no space in its label: %.2f us direct, %.2f us through GDI, %.2fx\n", nf, ng,
           nf / ng);
    printf("its four colour calls %.2f us and the justification question %.2f us: %.2fx of the GDI button\n",
           4 * colour, ask, (4 * colour + ask) / bg);

    fast->call("z_siroiro", &sa.ctx);
    gdi->call("z_siroiro", &sb.ctx);
    void *(*volatile runtime_memset)(void *, int, size_t) = memset;
    size_t bytes = (size_t)3 * 640 * 480;
    auto [fill, plain] = paired_us([&] { fast->stream("z_boxf", {0, 0, 639, 479}); },
                                   [&] { runtime_memset(sb.ctx.pixels, 0xFF, bytes); }, 10, 41);
    auto [unused, gdi_fill] = paired_us([&] { fast->stream("z_boxf", {0, 0, 639, 479}); },
                                        [&] { gdi->stream("z_boxf", {0, 0, 639, 479}); }, 10);
    (void)unused;
    printf("z_boxf 640x480: %.1f us direct, %.1f us through GDI; memset of its bytes %.1f us\n", fill, gdi_fill, plain);
    report("640x480 z_boxf, fast / memset", fill / plain, 1.5);
}

// What the fast frame spends its time on: the marginal cost of one fill, one
// text and one colour call, times how many of each the frame makes (as the
// GDI copy counts them), and the rest.
static void split()
{
    auto fast = load(false), gdi = load(true);
    demo::editor a(*fast), b(*gdi);
    bring_to_busy_state(a);
    bring_to_busy_state(b);
    hooks::set_gdi_mode(gdi->module(), hooks::gdi_mode::counted);
    hooks::counts = {};
    b.frame(steady);
    hooks::gdi_counts n = hooks::counts;
    hooks::set_gdi_mode(gdi->module(), hooks::gdi_mode::real);
    double frame = median_us([&] { a.frame(steady); }, 10);

    auto &s = fast->make_screen(7, 200, 100);
    fast->cur_screen = 7;
    fast->call("z_kuroiro", &s.ctx);
    double dots64 = median_us([&] { fast->stream("z_lo_line", {0, 5, 128, 5}); }, 200);
    double dots1 = median_us([&] { fast->stream("z_lo_line", {0, 5, 2, 5}); }, 200);
    double text = median_us([&] { fast->stream("z_mes", {" Button", 5, 5}); }, 200);
    double no_text = median_us([&] { fast->stream("z_mes", {"", 5, 5}); }, 200);
    double colour = median_us([&] { fast->call("z_kuroiro", &s.ctx); }, 200);
    fast->cur_screen = 0;
    double fills = n.fills * (dots64 - dots1) / 63, texts = n.texts * (text - no_text), colours = n.colours * colour;
    printf("the fast editor frame, %.1f us: fills %.1f us (%ld), text %.1f us (%ld), colour calls %.1f us (%ld), "
           "the rest %.1f us\n", frame, fills, n.fills, texts, n.texts, colours, n.colours, frame - fills - texts - colours);
}

static void allocations()
{
    HFONT smooth = CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               CLEARTYPE_QUALITY, DEFAULT_PITCH, "Tahoma");
    long made[2] = {0, 0};
    for (int gdi = 0; gdi < 2; gdi++)
        for (HFONT font : {(HFONT) nullptr, smooth}) {
            auto h = load(gdi == 1);
            demo::editor ed(*h);
            if (font) SelectObject(ed.screen().ctx.buffer_dc, font);
            bring_to_busy_state(ed);
            hooks::count_heap(h->module(), true);
            hooks::allocations = 0;
            for (int i = 0; i < 5000; i++) ed.frame(steady);
            hooks::count_heap(h->module(), false);
            made[gdi] += hooks::allocations;
            if (font) SelectObject(ed.screen().ctx.buffer_dc, ed.screen().font);
        }
    DeleteObject(smooth);
    report("allocations over 10,000 frames in the host's font and a smoothed one, direct", (double)made[0], 0.0, "");
    report("allocations over 10,000 frames in the host's font and a smoothed one, through GDI", (double)made[1], 0.0, "");
}

void path_benchmarks()
{
    frames();
    button_and_fill();
    split();
    allocations();
}

}  // namespace bench
