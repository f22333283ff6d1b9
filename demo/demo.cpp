// The demo host: a sprite-animation editor made of every widget kind of the
// library, shown in a real window.
//
//   demo.exe                      interactive: the mouse drives it, Esc quits
//   demo.exe --play FILE          plays a scenario of per-frame input
//   demo.exe --gallery DIR        writes a picture of each widget kind
//   demo.exe --probe FILE X Y...  prints the colour of PNG pixels, as RRGGBB
//
//   --shots DIR    where pictures go: the scenario's marked frames, and in
//                  interactive mode window.png and screen.png whenever a file
//                  DIR/shot.request appears (it is removed)
//   --report FILE  the editor's state, rewritten whenever it changes, with
//                  the window's client origin on the screen
//
// A scenario line is "X Y STATE [FRAMES] [shot NAME]": the pointer at (X, Y)
// for FRAMES frames (1 if left out), STATE one of up, press (the button goes
// down and stays down), held, click (down and up again between two frames).
// "shot NAME" writes NAME.png of the last of those frames. '#' starts a comment.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor.h"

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

// What the window shows, read back from its device context.
static bool write_window(const std::string &path, HWND hwnd)
{
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof bi.bmiHeader, WIDTH, HEIGHT, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    HDC dc = GetDC(hwnd);
    BitBlt(mem, 0, 0, WIDTH, HEIGHT, dc, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, dc);
    GdiFlush();
    bool ok = write_png(path, (const uint8_t *)bits, WIDTH, HEIGHT);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
    return ok;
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
    std::string play, shots = ".", report;
};

static int interactive(const options &o)
{
    hostsim::host h;
    demo::editor ed(h);
    HWND hwnd = open_window();
    if (!hwnd) {
        fprintf(stderr, "demo: no window\n");
        return 1;
    }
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
    std::ifstream file(o.play);
    if (!file) {
        fprintf(stderr, "demo: cannot read %s\n", o.play.c_str());
        return 1;
    }
    hostsim::host h;
    demo::editor ed(h);
    HWND hwnd = open_window();
    int line_no = 0, written = 0;
    std::string line;
    while (std::getline(file, line) && !ed.quit()) {
        line_no++;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        int x, y, frames = 1;
        std::string state, word, shot;
        if (!(words >> x >> y >> state)) continue;
        while (words >> word) {
            if (word == "shot")
                words >> shot;
            else
                frames = atoi(word.c_str());
        }
        if (state != "up" && state != "press" && state != "held" && state != "click") {
            fprintf(stderr, "demo: %s:%d: unknown state %s\n", o.play.c_str(), line_no, state.c_str());
            return 1;
        }
        for (int f = 0; f < frames; f++) {
            pump();
            demo::input in{x, y, (state == "press" || state == "click") && f == 0, state == "press" || state == "held"};
            ed.frame(in);
            present(hwnd, ed.screen());
        }
        if (!shot.empty()) {
            if (!write_screen(o.shots + "\\" + shot + ".png", ed.screen())) return 1;
            written++;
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
        if (a == "--play" && has_value)
            o.play = argv[++i];
        else if (a == "--shots" && has_value)
            o.shots = argv[++i];
        else if (a == "--report" && has_value)
            o.report = argv[++i];
        else if (a == "--gallery" && has_value)
            gallery_dir = argv[++i];
        else {
            fprintf(stderr, "usage: demo [--play FILE] [--shots DIR] [--report FILE] | --gallery DIR | --probe PNG X Y...\n");
            return 2;
        }
    }
    if (!gallery_dir.empty()) return gallery(gallery_dir);
    return o.play.empty() ? interactive(o) : play(o);
}
