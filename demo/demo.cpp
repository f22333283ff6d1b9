// The demo host: a sprite-animation editor made of every widget kind of the
// library, shown in a real window.
//
//   demo.exe                      interactive: the mouse drives it, Esc quits
//   demo.exe --play FILE          plays a scenario of per-frame input
//   demo.exe --gallery DIR        writes a picture of each widget kind
//   demo.exe --probe FILE X Y...  prints the colour of PNG pixels, as RRGGBB
//   demo.exe --script FILE        runs a script in the guide's pseudo-script
//                                 (demo/script.h) with the checks on, printing
//                                 every finding and every stat: in a window
//                                 the mouse drives, or with --play TOUR
//                                 headless; --size W H for its screen
//   demo.exe --docs FILE.md       runs every block of a doc (demo/docs.h) and
//                                 writes the pictures they paint into --shots
//
//   --inspect      turns the library's inspector on (TESMOR_INSPECT=1): its
//                  window beside the demo's; with --play, each shot NAME
//                  writes inspector-NAME.png of its view too, and in
//                  interactive mode a shot request inspector.png of what
//                  its window shows
//   --shots DIR    where pictures go: the scenario's marked frames, and in
//                  interactive mode window.png and screen.png whenever a file
//                  DIR/shot.request appears (it is removed)
//   --report FILE  the editor's state, rewritten whenever it changes, with
//                  the window's client origin on the screen
//
// A scenario is a tour, read as --script reads one (demo/script.h): lines
// "X Y STATE [FRAMES] [shot NAME]", the pointer at (X, Y) for FRAMES frames
// (1 if left out), STATE one of up, press (the button goes down and stays
// down), held, click (down and up again between two frames). "shot NAME"
// writes NAME.png of the last of those frames. '#' starts a comment. A line
// that is none of these stops the demo before it plays a frame.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "docs.h"
#include "editor.h"
#include "inspect/inspect.h"
#include "script.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include "stb_image.h"

using demo::HEIGHT;
using demo::WIDTH;

// ---- pictures ------------------------------------------------------------------------------

// Bottom-up BGR rows of w x h pixels, as in a DIB section, to a PNG.
static bool write_png(const std::string &path, const uint8_t *bits, int w, int h)
{
    std::vector<unsigned char> rgb((size_t)w * h * 3);
    for (int y = 0; y < h; y++) {
        const uint8_t *row = bits + (size_t)3 * w * (h - 1 - y);
        unsigned char *out = &rgb[(size_t)3 * w * y];
        for (int x = 0; x < w; x++) {
            out[3 * x] = row[3 * x + 2];
            out[3 * x + 1] = row[3 * x + 1];
            out[3 * x + 2] = row[3 * x];
        }
    }
    bool ok = stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
    if (!ok) fprintf(stderr, "demo: could not write %s\n", path.c_str());
    return ok;
}

bool write_screen(const std::string &path, const hostsim::screen &s)
{
    GdiFlush();
    return write_png(path, s.ctx.pixels, s.w(), s.h());
}

// The inspector's view as its window shows it, read from the library's
// section ".tminsp".
static bool write_inspector(const std::string &path, HMODULE library)
{
    auto *base = (uint8_t *)library;
    auto *nt = (IMAGE_NT_HEADERS32 *)(base + ((IMAGE_DOS_HEADER *)base)->e_lfanew);
    IMAGE_SECTION_HEADER *section = IMAGE_FIRST_SECTION(nt);
    const inspect_view *v = nullptr;
    for (int k = 0; k < nt->FileHeader.NumberOfSections; k++, section++)
        if (!memcmp(section->Name, ".tminsp", 8)) v = (const inspect_view *)(base + section->VirtualAddress);
    if (!v || memcmp(v->magic, "tminsp", 7) || !v->bits || !v->window) {
        fprintf(stderr, "demo: the inspector has no view for %s\n", path.c_str());
        return false;
    }
    GdiFlush();
    std::vector<unsigned char> rgb((size_t)v->w * v->h * 3);
    for (int y = 0; y < v->h; y++)
        for (int x = 0; x < v->w; x++) {
            const uint8_t *p = v->bits + (size_t)y * v->stride + (size_t)x * 4;
            unsigned char *out = &rgb[((size_t)y * v->w + x) * 3];
            out[0] = p[2], out[1] = p[1], out[2] = p[0];
        }
    bool ok = stbi_write_png(path.c_str(), v->w, v->h, 3, rgb.data(), v->w * 3) != 0;
    if (!ok) fprintf(stderr, "demo: could not write %s\n", path.c_str());
    return ok;
}

// With the inspector on, the screen's record names the window that shows
// it, as a host's does: the inspector opens beside that window.
static void name_window(bool inspect, hostsim::screen &s, HWND hwnd)
{
    if (!inspect || !hwnd) return;
    s.ctx.window = s.pristine.window = hwnd;
}

// What a window shows, read back from its device context: w x h pixels of
// its client area.
static bool write_window(const std::string &path, HWND hwnd, int w = WIDTH, int h = HEIGHT)
{
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof bi.bmiHeader, w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    HDC dc = GetDC(hwnd);
    BitBlt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, dc);
    GdiFlush();
    // Rows of a 24-bit DIB are padded to whole words; write_png takes them packed.
    int stride = (3 * w + 3) & ~3;
    std::vector<uint8_t> packed((size_t)3 * w * h);
    for (int y = 0; y < h; y++) memcpy(&packed[(size_t)3 * w * y], (const uint8_t *)bits + (size_t)stride * y, (size_t)3 * w);
    bool ok = write_png(path, packed.data(), w, h);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
    return ok;
}

// The inspector's window as it shows now, found by its title.
static bool write_inspector_window(const std::string &path)
{
    HWND w = FindWindowA(nullptr, "tesmor inspector");
    RECT r{};
    if (!w || !GetClientRect(w, &r) || r.right <= 0 || r.bottom <= 0) {
        fprintf(stderr, "demo: no inspector window\n");
        return false;
    }
    return write_window(path, w, r.right, r.bottom);
}

static int probe(int argc, char **argv)
{
    int w, h, n;
    unsigned char *img = stbi_load(argv[0], &w, &h, &n, 3);
    if (!img) {
        fprintf(stderr, "demo: cannot read %s\n", argv[0]);
        return 1;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        int x = atoi(argv[i]), y = atoi(argv[i + 1]);
        if (x < 0 || y < 0 || x >= w || y >= h) {
            printf("outside\n");
            continue;
        }
        const unsigned char *p = img + ((size_t)y * w + x) * 3;
        printf("%02x%02x%02x\n", p[0], p[1], p[2]);
    }
    stbi_image_free(img);
    return 0;
}

int gallery(const std::string &dir);  // gallery.cpp

// ---- the window ----------------------------------------------------------------------------

static struct {
    demo::input in;
    bool pressed = false;  // a button-down not yet seen by a frame
    bool closed = false;
} win;

static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_MOUSEMOVE:
        win.in.x = (short)LOWORD(lp);
        win.in.y = (short)HIWORD(lp);
        return 0;
    case WM_LBUTTONDOWN:
        win.in.x = (short)LOWORD(lp);
        win.in.y = (short)HIWORD(lp);
        win.pressed = true;
        win.in.held = true;
        SetCapture(hwnd);
        return 0;
    case WM_LBUTTONUP:
        win.in.held = false;
        ReleaseCapture();
        return 0;
    case WM_KEYDOWN:
        if (wp == VK_ESCAPE) win.closed = true;
        return 0;
    case WM_CLOSE:
        win.closed = true;
        return 0;
    case WM_ERASEBKGND:
        return 1;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

static HWND open_window()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = window_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "tesmor_demo";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT r = {0, 0, WIDTH, HEIGHT};
    AdjustWindowRect(&r, style, FALSE);
    HWND hwnd = CreateWindowA("tesmor_demo", "tesmor demo", style | WS_VISIBLE, 0, 0, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    if (hwnd) {
        SetForegroundWindow(hwnd);
        SetFocus(hwnd);
    }
    return hwnd;
}

static void pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

static void present(HWND hwnd, hostsim::screen &s)
{
    if (!hwnd) return;
    HDC dc = GetDC(hwnd);
    BitBlt(dc, 0, 0, WIDTH, HEIGHT, s.ctx.buffer_dc, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, dc);
}

// The report goes to a new file that then replaces the old one, so a reader
// never sees half of it.
static void write_report(const std::string &path, const std::string &text)
{
    std::string tmp = path + ".tmp";
    FILE *f = fopen(tmp.c_str(), "wb");
    if (!f) return;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    MoveFileExA(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// ---- the two ways to run -------------------------------------------------------------------

struct options {
    std::string play, shots = ".", report, script, docs;
    bool inspect = false;
    int w = demo::DOC_W, h = demo::DOC_H;
};

static bool read_text(const std::string &path, std::string &text)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        fprintf(stderr, "demo: cannot read %s\n", path.c_str());
        return false;
    }
    std::stringstream all;
    all << f.rdbuf();
    text = all.str();
    return true;
}

static void print_line(const std::string &line)
{
    printf("%s\n", line.c_str());
    fflush(stdout);
}

// A script: with a tour, headless, writing the tour's shots; without one, in
// a window the mouse drives until it is closed.
static int run_script(const options &o)
{
    std::string text, tour_text, error;
    demo::program p;
    if (!read_text(o.script, text)) return 1;
    if (!demo::parse_script(text, p, error)) {
        fprintf(stderr, "demo: %s:%s\n", o.script.c_str(), error.substr(5).c_str());
        return 1;
    }
    std::vector<demo::tour_frame> tour;
    if (!o.play.empty() && (!read_text(o.play, tour_text) || !demo::parse_tour(tour_text, tour, error))) {
        if (!error.empty()) fprintf(stderr, "demo: %s:%s\n", o.play.c_str(), error.substr(5).c_str());
        return 1;
    }
    demo::script_session session(o.w, o.h);
    HWND hwnd = o.play.empty() ? open_window() : nullptr;
    if (o.play.empty() && !hwnd) {
        fprintf(stderr, "demo: no window\n");
        return 1;
    }
    size_t next = 0;
    std::string shot;  // of the frame that just ran
    int written = 0;
    bool ok = true;
    auto write_shot = [&] {
        if (shot.empty()) return;
        ok &= write_screen(o.shots + "\\" + shot + ".png", session.screen());
        written++;
        shot.clear();
    };
    demo::run_hooks hooks;
    hooks.print = print_line;
    hooks.show = [&] { present(hwnd, session.screen()); };
    hooks.next_frame = [&](demo::tour_frame &f) {
        write_shot();
        if (!hwnd) {
            if (next >= tour.size()) return false;
            f = tour[next++];
            shot = f.shot;
            return true;
        }
        pump();
        if (win.closed) return false;
        f = {win.in.x, win.in.y, win.pressed, win.in.held || win.pressed, ""};
        win.pressed = false;
        Sleep(16);
        return true;
    };
    demo::run_result r = session.run(p, hooks);
    write_shot();
    if (!r.ok) {
        fprintf(stderr, "demo: %s:%s\n", o.script.c_str(), r.error.substr(5).c_str());
        return 1;
    }
    printf("demo: ran %d frames, %zu findings, wrote %d pictures\n", r.frames, r.findings.size(), written);
    return ok ? 0 : 1;
}

// Every case of a doc: the pictures go to --shots, and a case that fails to
// run, or whose findings are not the ones it names, fails.
static int run_docs(const options &o)
{
    std::string text, error;
    std::vector<demo::doc_case> cases;
    if (!read_text(o.docs, text)) return 1;
    if (!demo::doc_cases(text, cases, error)) {
        fprintf(stderr, "demo: %s:%s\n", o.docs.c_str(), error.substr(5).c_str());
        return 1;
    }
    int failed = 0, pictures = 0;
    for (const demo::doc_case &c : cases) {
        demo::script_session session(demo::DOC_W, demo::DOC_H);
        demo::run_result r = demo::run_script_text(session, c.script, c.tour);
        std::string where = o.docs + ":" + std::to_string(c.line);
        if (!r.ok) {
            fprintf(stderr, "demo: %s: %s\n", where.c_str(), r.error.c_str());
            failed++;
            continue;
        }
        std::string judged = demo::judge_findings(c, r.findings);
        if (!judged.empty()) {
            fprintf(stderr, "demo: %s: %s\n", where.c_str(), judged.c_str());
            failed++;
        }
        if (!c.picture.empty()) {
            std::string name = c.picture.substr(c.picture.find_last_of('/') + 1);
            if (!write_screen(o.shots + "\\" + name, session.screen())) failed++;
            pictures++;
        }
    }
    printf("demo: ran %zu blocks of %s, wrote %d pictures\n", cases.size(), o.docs.c_str(), pictures);
    return failed ? 1 : 0;
}

static int interactive(const options &o)
{
    hostsim::host h;
    demo::editor ed(h);
    HWND hwnd = open_window();
    if (!hwnd) {
        fprintf(stderr, "demo: no window\n");
        return 1;
    }
    name_window(o.inspect, ed.screen(), hwnd);
    std::string last_report;
    int shots = 0;
    DWORD next = GetTickCount();
    while (!win.closed && !ed.quit()) {
        pump();
        // A press is seen held in its frame even when the button came up
        // again before it: the button was down during that frame.
        demo::input in = win.in;
        in.press = win.pressed;
        in.held = win.in.held || win.pressed;
        win.pressed = false;
        ed.frame(in);
        present(hwnd, ed.screen());

        std::string request = o.shots + "\\shot.request";
        if (GetFileAttributesA(request.c_str()) != INVALID_FILE_ATTRIBUTES) {
            DeleteFileA(request.c_str());
            write_window(o.shots + "\\window.png", hwnd);
            write_screen(o.shots + "\\screen.png", ed.screen());
            if (o.inspect) write_inspector_window(o.shots + "\\inspector.png");
            shots++;
        }
        if (!o.report.empty()) {
            POINT origin = {0, 0};
            ClientToScreen(hwnd, &origin);
            char extra[64];
            snprintf(extra, sizeof extra, "origin %ld %ld\nshots %d\n", origin.x, origin.y, shots);
            std::string text = ed.report() + extra;
            // The frame count alone changing is not news.
            std::string key = text.substr(text.find('\n') + 1);
            if (key != last_report) {
                write_report(o.report, text);
                last_report = key;
            }
        }
        next += 16;
        DWORD now = GetTickCount();
        if ((int)(next - now) > 0)
            Sleep(next - now);
        else
            next = now;
    }
    if (!o.report.empty()) write_report(o.report, ed.report() + "quit\n");
    return 0;
}

static int play(const options &o)
{
    std::string text, error;
    std::vector<demo::tour_line> tour;
    if (!read_text(o.play, text)) return 1;
    if (!demo::parse_tour_lines(text, tour, error)) {
        fprintf(stderr, "demo: %s:%s\n", o.play.c_str(), error.substr(5).c_str());
        return 1;
    }
    hostsim::host h;
    demo::editor ed(h);
    HWND hwnd = open_window();
    name_window(o.inspect, ed.screen(), hwnd);
    int written = 0;
    for (size_t l = 0; l < tour.size() && !ed.quit(); l++) {
        const demo::tour_line &t = tour[l];
        for (int f = 0; f < t.frames; f++) {
            pump();
            demo::tour_frame in = t.frame(f);
            ed.frame({in.x, in.y, in.press, in.held});
            present(hwnd, ed.screen());
        }
        if (!t.shot.empty()) {
            if (!write_screen(o.shots + "\\" + t.shot + ".png", ed.screen())) return 1;
            written++;
            if (o.inspect) {
                pump();
                if (!write_inspector(o.shots + "\\inspector-" + t.shot + ".png", h.module())) return 1;
                written++;
            }
        }
    }
    if (!o.report.empty()) write_report(o.report, ed.report());
    printf("demo: played %d frames, wrote %d pictures\n", ed.frames(), written);
    return 0;
}

int main(int argc, char **argv)
{
    options o;
    std::string gallery_dir;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--probe" && i + 1 < argc) return probe(argc - i - 1, argv + i + 1);
        bool has_value = i + 1 < argc;
        if (a == "--inspect") {
            // Read by the library when a host loads it, which is later.
            o.inspect = true;
            SetEnvironmentVariableA("TESMOR_INSPECT", "1");
        } else if (a == "--play" && has_value)
            o.play = argv[++i];
        else if (a == "--shots" && has_value)
            o.shots = argv[++i];
        else if (a == "--report" && has_value)
            o.report = argv[++i];
        else if (a == "--gallery" && has_value)
            gallery_dir = argv[++i];
        else if (a == "--script" && has_value)
            o.script = argv[++i];
        else if (a == "--docs" && has_value)
            o.docs = argv[++i];
        else if (a == "--size" && i + 2 < argc && atoi(argv[i + 1]) > 0 && atoi(argv[i + 2]) > 0 &&
                 atoi(argv[i + 1]) <= 4096 && atoi(argv[i + 2]) <= 4096) {
            o.w = atoi(argv[++i]);
            o.h = atoi(argv[++i]);
        }
        else {
            fprintf(stderr, "usage: demo [--inspect] [--play FILE] [--shots DIR] [--report FILE] | --script FILE [--play TOUR] [--shots DIR] "
                            "[--size W H] | --docs FILE.md --shots DIR | --gallery DIR | --probe PNG X Y...\n");
            return 2;
        }
    }
    if (!gallery_dir.empty()) return gallery(gallery_dir);
    if (!o.script.empty()) return run_script(o);
    if (!o.docs.empty()) return run_docs(o);
    return o.play.empty() ? interactive(o) : play(o);
}
