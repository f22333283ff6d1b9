// Host mistakes that would have the library corrupt the host's memory or
// jump to nowhere: a call record without one of its fetch operations; and,
// with the checks for script authors on, a record of one kind handed where
// the other goes, and a screen whose pixels the direct pixel exports cannot
// write as GDI shows them.
#include <fstream>
#include <sstream>
#include <string>

#include "picture.h"

// A call record of the test's own: its fetch operations hand out fixed
// arguments (every int 3, every text "Ab", every variable `data`, every
// screen `screen`) and count how often the library asked.
namespace own {
static int asked;
static screen_ctx *screen;
static int32_t data[256];  // room for the largest variable, z_aDDbT's item states
static int32_t __cdecl get_int(int32_t) { return asked++, 3; }
static const char *__cdecl get_str() { return asked++, "Ab"; }
static int32_t *__cdecl get_var() { return asked++, data; }
static screen_ctx *__cdecl get_screen(int32_t) { return asked++, screen; }
}  // namespace own

static std::vector<const char *> stream_exports()
{
    std::vector<const char *> names;
    for (const export_line &e : export_table)
        if (e.stream) names.push_back(e.name);
    return names;
}

static std::vector<const char *> exports_taking_a_screen()
{
    std::vector<const char *> names;
    for (const export_line &e : export_table)
        if (!e.stream && strchr(e.args, 'S')) names.push_back(e.name);
    return names;
}

struct own_record : lib {
    arg_stream rec{};
    int32_t error = 0, screen_id = 0;
    void SetUp() override
    {
        rec.error_word = &error;
        rec.cur_screen_id = &screen_id;
        rec.get_var = own::get_var;
        rec.get_int = own::get_int;
        rec.get_str = own::get_str;
        rec.get_screen = own::get_screen;
        own::screen = &scr.ctx;
        h.call("z_siroiro", &scr.ctx);  // a brush, so that a fill would show
    }
};

// Each fetch operation missing in turn, at every stream export, with and
// without a pending error: the record is broken, so the call asks the host
// for nothing, returns 0, paints nothing and changes nothing, and the state
// block is as it was at load. With all four present every one of these calls
// asks the host for its arguments.
TEST_F(own_record, AMissingFetchOperationIsABrokenRecord)
{
    const struct {
        const char *name;
        void (*take)(arg_stream &);
    } missing[] = {
        {"get_int", [](arg_stream &r) { r.get_int = nullptr; }},
        {"get_str", [](arg_stream &r) { r.get_str = nullptr; }},
        {"get_var", [](arg_stream &r) { r.get_var = nullptr; }},
        {"get_screen", [](arg_stream &r) { r.get_screen = nullptr; }},
    };
    const arg_stream whole = rec;
    scr.clear(UNTOUCHED);
    for (const auto &m : missing)
        for (int32_t pending : {0, 7})
            for (const char *name : stream_exports()) {
                rec = whole;
                m.take(rec);
                error = pending;
                own::asked = 0;
                memset(own::data, 0x77, sizeof own::data);
                EXPECT_EQ(h.call(name, &rec), 0) << name << " without " << m.name;
                EXPECT_EQ(own::asked, 0) << name << " without " << m.name;
                for (int32_t v : own::data) ASSERT_EQ((uint32_t)v, 0x77777777u) << name << " without " << m.name;
            }
    error = 0;
    EXPECT_TRUE(painted(UNTOUCHED).empty());
    EXPECT_TRUE(scr.record_intact());
    frame_begin();
    for (size_t k = 0; k < items.size(); k++) EXPECT_EQ(items[k], 0) << "item state " << k;
    for (size_t k = 0; k < 16; k++) EXPECT_EQ(xs[k] | ys[k] | folded[k] | hot[k], 0) << "window " << k;

    rec = whole;
    for (const char *name : stream_exports()) {
        own::asked = 0;
        h.call(name, &rec);
        EXPECT_GT(own::asked, 0) << name << " with all four";
    }
    EXPECT_FALSE(painted(UNTOUCHED).empty());
}

// ---- with the checks on -------------------------------------------------------------------

// A file of this process's own: the test runs beside its other builds.
static const std::string FINDINGS_ = "mistakes-findings-" + std::to_string(GetCurrentProcessId()) + ".txt";
static const char *const FINDINGS = FINDINGS_.c_str();

// A library loaded with TESMOR_CHECK naming a fresh file.
struct checked_lib {
    hostsim::host *h = nullptr;
    hostsim::screen *s = nullptr;
    checked_lib()
    {
        DeleteFileA(FINDINGS);
        SetEnvironmentVariableA("TESMOR_CHECK", FINDINGS);
        h = new hostsim::host();
        SetEnvironmentVariableA("TESMOR_CHECK", nullptr);
        s = &h->make_screen(0, 64, 48);
        h->make_screen(1, 16, 8);
    }
    ~checked_lib()
    {
        delete h;
        DeleteFileA(FINDINGS);
    }
    // Unloads the library (closing the file) and hands back its lines.
    std::vector<std::string> findings()
    {
        delete h;
        h = nullptr;
        std::ifstream f(FINDINGS);
        std::vector<std::string> lines;
        for (std::string l; std::getline(f, l);) lines.push_back(l);
        return lines;
    }
};
struct checked : ::testing::Test, checked_lib {};

static std::string hex(const void *p)
{
    char b[16];
    snprintf(b, sizeof b, "0x%08lx", (unsigned long)(uintptr_t)p);
    return b;
}

static bool has(const std::string &line, const std::string &part) { return line.find(part) != std::string::npos; }

const std::string NOT_A_SCREEN_TAIL = "; the call did nothing and returned 0; pass the screen_ctx whose buffer_dc holds "
                                      "the screen's bitmap; an arg_stream goes only to a stream export";
const std::string NOT_AN_ARG_STREAM_TAIL = "; nothing was fetched; the call did nothing and returned 0; pass the "
                                           "arg_stream, with all four fetch operations, to a stream export; a screen "
                                           "record goes only to a direct export";

// An arg_stream at the head of a block as long as a screen record, the rest
// of which is the host's: a direct export given it would write its brush,
// pen and colour 0x90 bytes in.
struct record_in_block {
    arg_stream rec;
    uint8_t beyond[sizeof(screen_ctx) - sizeof(arg_stream)];
};

static int32_t __cdecl any_int(int32_t) { return 0; }
static const char *__cdecl any_str() { return ""; }
static int32_t *__cdecl any_var() { return nullptr; }
static screen_ctx *__cdecl no_screen(int32_t) { return nullptr; }

// Every direct export that takes a screen, handed the arg_stream instead:
// its not-a-screen line, naming the record an arg_stream, and not a byte
// written into the record or past it.
TEST_F(checked, ADirectExportGivenTheCallRecordWritesNothing)
{
    record_in_block b;
    memset(&b, 0xC3, sizeof b);  // the host's own words, the reserved ones too
    b.rec.get_var = any_var;
    b.rec.get_int = any_int;
    b.rec.get_str = any_str;
    b.rec.get_screen = no_screen;
    const record_in_block before = b;
    for (const char *name : exports_taking_a_screen()) EXPECT_EQ(h->call(name, &b.rec), 0) << name;
    EXPECT_EQ(memcmp(&b, &before, sizeof b), 0);
    std::vector<std::string> lines = findings();
    ASSERT_EQ(lines.size(), exports_taking_a_screen().size());
    EXPECT_EQ(lines[0], "tesmor: frame 0, call 1: z_color(screen " + hex(&b.rec) +
                            ", 0, 0, 0): not-a-screen its buffer_dc 0xc3c3c3c3 is no DC, and where an arg_stream has "
                            "its fetch operations it has code: it is an arg_stream" + NOT_A_SCREEN_TAIL);
    for (size_t k = 0; k < lines.size(); k++)
        EXPECT_TRUE(has(lines[k], std::string(exports_taking_a_screen()[k]) + "(screen ") &&
                    has(lines[k], "it is an arg_stream" + NOT_A_SCREEN_TAIL)) << lines[k];
}

// Every stream export handed a screen record whose words where the fetch
// operations go are all set (a palette, the host's reserved words, a
// window): without the checks it would call through them. With them it
// fetches nothing, paints nothing, and its line names the record a screen.
TEST_F(checked, AStreamExportGivenAScreenRecordFetchesNothing)
{
    h->stream("z_boxf", {0, 0, 0, 0});  // the host hands out screen 0: the lines name it so
    LOGPALETTE one = {0x300, 1, {{0, 0, 0, 0}}};
    HPALETTE palette = CreatePalette(&one);
    s->ctx.palette = s->pristine.palette = palette;
    s->ctx.window = s->pristine.window = GetDesktopWindow();
    h->call("z_siroiro", &s->ctx);
    s->clear(UNTOUCHED);
    for (const char *name : stream_exports()) EXPECT_EQ(h->call(name, &s->ctx), 0) << name;
    EXPECT_TRUE(s->painted(UNTOUCHED).empty());
    EXPECT_TRUE(s->record_intact());
    s->ctx.palette = s->pristine.palette = nullptr;
    s->ctx.window = s->pristine.window = nullptr;
    std::vector<std::string> lines = findings();
    DeleteObject(palette);
    ASSERT_EQ(lines.size(), stream_exports().size());
    EXPECT_EQ(lines[0], "tesmor: frame 0, call 3: z_aDDbT(screen 0): not-an-arg-stream its get_var " + hex(palette) +
                            " is no code, and its word at 0x10 is a DC: it is a screen record" + NOT_AN_ARG_STREAM_TAIL);
    for (size_t k = 0; k < lines.size(); k++)
        EXPECT_TRUE(has(lines[k], std::string(stream_exports()[k]) + "(screen 0): not-an-arg-stream its get_var ") &&
                    has(lines[k], "it is a screen record" + NOT_AN_ARG_STREAM_TAIL)) << lines[k];
}

// A screen whose DC is gone, with the checks on: the colour call is not
// made, so the record keeps its colour, brush and pen (without the checks
// they are replaced, as the export reference says).
TEST_F(checked, AScreenWithoutItsDcIsNotAScreen)
{
    h->call("z_akairo", &s->ctx);
    HDC dc = s->ctx.buffer_dc;
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    screen_ctx before = s->ctx;
    for (HDC none : {gone, (HDC) nullptr}) {
        s->ctx.buffer_dc = none;
        EXPECT_EQ(h->call(none ? "z_siroiro" : "z_kuroiro", &s->ctx), 0);
        EXPECT_EQ(h->call(none ? "z_xline" : "z_yline", &s->ctx, 0, 0, 10), 0);
        EXPECT_EQ(s->ctx.cur_color, before.cur_color);
        EXPECT_EQ(s->ctx.fill_brush, before.fill_brush);
        EXPECT_EQ(s->ctx.line_pen, before.line_pen);
    }
    s->ctx.buffer_dc = dc;
    std::vector<std::string> lines = findings();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "tesmor: frame 0, call 2: z_siroiro(screen " + hex(&s->ctx) + ", 0, 0, 0): not-a-screen its "
                            "buffer_dc " + hex(gone) + " is no DC" + NOT_A_SCREEN_TAIL);
    EXPECT_TRUE(has(lines[3], "z_yline(screen " + hex(&s->ctx) + ", 0, 0, 10): not-a-screen its buffer_dc 0x00000000 "
                              "is no DC" + NOT_A_SCREEN_TAIL)) << lines[3];
}

// Records that are no record at all, or an arg_stream with one word wrong:
// each is refused with what is wrong with it. (Each at an export of its
// own: the same rule at the same export is reported once.)
TEST_F(checked, ABrokenCallRecordSaysWhatIsWrong)
{
    void *reserved = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);  // no memory behind it
    ASSERT_TRUE(reserved);
    static int32_t not_code = 5;
    int32_t error = 0, id = 0;
    arg_stream good{};
    good.error_word = &error;
    good.cur_screen_id = &id;
    good.get_var = any_var;
    good.get_int = any_int;
    good.get_str = any_str;
    good.get_screen = no_screen;
    const struct {
        void (*change)(arg_stream &, void *);
        std::string (*what)(void *);
    } cases[] = {
        {[](arg_stream &r, void *) { r.get_str = nullptr; }, [](void *) { return std::string("its get_str is null"); }},
        {[](arg_stream &r, void *) { r.get_int = (int32_t(__cdecl *)(int32_t))(void *)&not_code; },
         [](void *) { return "its get_int " + hex(&not_code) + " is no code"; }},
        {[](arg_stream &r, void *p) { r.error_word = (int32_t *)p; },
         [](void *p) { return "its error_word " + hex(p) + " points to no int the process can read"; }},
        {[](arg_stream &r, void *p) { r.cur_screen_id = (int32_t *)p + 1; },
         [](void *p) { return "its cur_screen_id " + hex((int32_t *)p + 1) + " points to no int the process can read"; }},
    };
    std::vector<arg_stream> records;
    for (const auto &c : cases) {
        records.push_back(good);
        c.change(records.back(), reserved);
    }
    const char *const exports[] = {"z_boxf", "z_line", "z_lline", "z_lo_line", "z_lo_boxf"};
    for (size_t k = 0; k < records.size(); k++) EXPECT_EQ(h->call(exports[k], &records[k]), 0);
    EXPECT_EQ(h->call(exports[records.size()], reserved), 0);
    EXPECT_EQ(h->call("z_kuroiro", reserved), 0);
    std::vector<std::string> lines = findings();
    ASSERT_EQ(lines.size(), records.size() + 2);
    for (size_t k = 0; k < records.size(); k++)
        EXPECT_EQ(lines[k], "tesmor: frame 0, call " + std::to_string(k + 1) + ": " + exports[k] + "(record " +
                                hex(&records[k]) + "): not-an-arg-stream " + cases[k].what(reserved) +
                                NOT_AN_ARG_STREAM_TAIL);
    EXPECT_EQ(lines[records.size()], "tesmor: frame 0, call " + std::to_string(records.size() + 1) +
                                         ": z_lo_boxf(record " + hex(reserved) + "): not-an-arg-stream the arg_stream " +
                                         hex(reserved) + " points to no memory the process can read" +
                                         NOT_AN_ARG_STREAM_TAIL);
    EXPECT_TRUE(has(lines.back(), "z_kuroiro(screen " + hex(reserved) + ", 0, 0, 0): not-a-screen the screen record "
                                  "points to no memory the process can read" + NOT_A_SCREEN_TAIL)) << lines.back();
    VirtualFree(reserved, 0, MEM_RELEASE);
}

// The direct pixel exports on screens laid out otherwise than bottom-up
// 24-bit rows of 3 * size_x bytes, as the current screen and as a copy's
// source: a screen-layout line at each, naming the screen and how it
// differs; on both paint paths, as the pixels are the same on both. On a
// screen laid out as they take it, none.
TEST(checked_pixels, DirectPixelExportsOnScreensLaidOutOtherwise)
{
    const std::string tail = "; its pixels were taken for bottom-up 24-bit rows of 3 x size_x bytes: what was "
                             "written or read is not where GDI shows it; make the screen a DIB section of size_x by size_y, 24 "
                             "bits, a positive height and a width that is a multiple of 4; or paint it with z_line, "
                             "z_boxf and z_gcopy, which go through GDI";
    hostsim::screen_kind top_down, bits32;
    top_down.top_down = true;
    bits32.bits = 32;
    const struct {
        int w;
        hostsim::screen_kind kind;
        int record_w;  // the width the record says
        const char *what;  // after "the current screen" or "the source screen"
    } cases[] = {
        {17, {}, 17, "'s rows are padded to 52 bytes, not 3 x 17 = 51"},
        {16, top_down, 16, "'s rows run top-down"},
        {16, bits32, 16, "'s bitmap has 32 bits a pixel, not 24"},
        {16, {}, 12, " is 12 x 8 by its record, and its bitmap 16 x 8"},
        {16, {}, 16, nullptr},
    };
    for (const auto &c : cases) {
        checked_lib lib;
        hostsim::screen &odd = lib.h->make_screen(2, c.w, 8, false, c.kind);
        odd.ctx.size_x = odd.pristine.size_x = c.record_w;
        lib.h->cur_screen = 2;
        lib.h->stream("z_linea", {0, 0, 5, 5, 255});
        lib.h->stream("drawgcopy", {-1, 0, 0, 4, 4, 0, 0});  // from screen 1
        lib.h->cur_screen = 0;
        lib.h->stream("drawgcopyb", {2, 0, 0, 4, 4, 0, 0});  // from screen 2
        EXPECT_TRUE(odd.guards_intact());
        std::vector<std::string> lines = lib.findings();
        if (!c.what) {
            EXPECT_TRUE(lines.empty()) << lines[0];
            continue;
        }
        ASSERT_EQ(lines.size(), 3u) << c.what;
        EXPECT_EQ(lines[0], "tesmor: frame 0, call 1: z_linea(0, 0, 5, 5, 255): screen-layout the current screen" +
                                std::string(c.what) + tail);
        EXPECT_EQ(lines[1], "tesmor: frame 0, call 2: drawgcopy(-1, 0, 0, 4, 4, 0, 0): screen-layout the current "
                            "screen" + std::string(c.what) + tail);
        EXPECT_EQ(lines[2], "tesmor: frame 0, call 3: drawgcopyb(2, 0, 0, 4, 4, 0, 0): screen-layout the source "
                            "screen" + std::string(c.what) + tail);
    }
}
