// The host contract as a host sees it: decorated exports, the stream form's
// fetch-then-check order, pending errors that change nothing, and missing
// records that are never touched.
#include "fixture.h"

#define NAME_OF(name, form) #name,
static const char *const all_exports[] = {TESMOR_EXPORTS(NAME_OF)};

TEST_F(lib, EveryExportIsFoundByItsDecoratedNameOnly)
{
    for (const char *name : all_exports) {
        EXPECT_NE(h.find(name), nullptr) << name;
        EXPECT_EQ(GetProcAddress(h.module(), name), nullptr) << name;
        std::string half = std::string(name) + "@16";
        EXPECT_EQ(GetProcAddress(h.module(), half.c_str()), nullptr) << half;
    }
}

// Each stream-form export with a full set of script arguments, made from its
// letters in the table of exports: a text, the frame begin's arrays in
// order, 4-byte variables, and ints that paint on a 64 x 48 screen (the
// first x and y at 0, the later ones at the far corner, offset 1 naming
// screen 1).
struct stream_case {
    const char *name;
    std::vector<arg> args;
};

static std::vector<stream_case> stream_cases(script_array *six)
{
    std::vector<stream_case> out;
    for (const export_line &e : export_table) {
        if (!e.stream) continue;
        stream_case c{e.name, {}};
        int arrays = 0, vars = 0, xs = 0, ys = 0;
        for (const char *k = e.args; *k; k++) {
            switch (*k) {
            case 't': c.args.emplace_back("text"); break;
            case 'A': c.args.emplace_back(six[arrays++]); break;
            case 'm': c.args.emplace_back(six[1 + vars++]); break;
            case 'x': c.args.emplace_back(xs++ ? 63 : 0); break;
            case 'y': c.args.emplace_back(ys++ ? 47 : 0); break;
            case 'o': c.args.emplace_back(1); break;
            case 'w': case 'u': case 'j': case 'g': case 'k': c.args.emplace_back(0); break;
            default: c.args.emplace_back(20); break;
            }
        }
        out.push_back(c);
    }
    return out;
}

TEST_F(lib, StreamExportsFetchExactlyTheirArguments)
{
    h.make_screen(1, 64, 48);
    script_array six[] = {script_array{1024}, script_array{64}, script_array{64},
                          script_array{64}, script_array{64}, script_array{128}};
    for (auto &c : stream_cases(six)) {
        size_t n = c.args.size();
        EXPECT_EQ(h.stream(c.name, c.args), 0) << c.name;
        EXPECT_EQ(h.fetched(), (int)n) << c.name;
        EXPECT_FALSE(h.bad_fetch()) << c.name;
    }
}

TEST_F(lib, PendingErrorComesBackAfterTheFetchAndChangesNothing)
{
    h.make_screen(1, 64, 48).clear(WHITE);  // something z_gcopy would copy
    h.call("z_siroiro", &scr.ctx);
    const screen_ctx before = scr.ctx;
    script_array six[] = {script_array{1024, 0x11}, script_array{64, 0x11}, script_array{64, 0x11},
                          script_array{64, 0x11}, script_array{64, 0x11}, script_array{128, 0x11}};
    h.error = 7;
    for (auto &c : stream_cases(six)) {
        size_t n = c.args.size();
        EXPECT_EQ(h.stream(c.name, c.args), 7) << c.name;
        EXPECT_EQ(h.fetched(), (int)n) << c.name;
        EXPECT_TRUE(painted().empty()) << c.name;
        EXPECT_EQ(memcmp(&before, &scr.ctx, sizeof before), 0) << c.name;
    }
    for (auto &a : six)
        for (size_t i = 0; i < a.size(); i++) ASSERT_EQ(a[i], 0x11111111);

    // Once the error is gone, the frame begin copies out again.
    h.error = 0;
    frame_begin();
    EXPECT_EQ(hot[0], 0);
}

TEST_F(lib, MissingRecordsAreNeverTouched)
{
    // Direct-form exports handed no screen, no variable or no result pointer
    // (func3, which also takes a buffer, below). The compiler holds each
    // direct export's definition to its letters.
    for (const export_line &e : export_table) {
        char first = e.args[0];
        if (e.stream || !strchr("SVP", first) || strchr(e.args, 'B')) continue;
        EXPECT_EQ(h.call(e.name, nullptr, 1, 2, 3), 0) << e.name;
    }
    char title[260] = "x";
    EXPECT_EQ(h.call("func3", nullptr, 0, 0, (int32_t)(intptr_t)title), 0);
    EXPECT_STREQ(title, "");
    EXPECT_EQ(h.call("func3", &scr.ctx, 0, 0, 0), 0);  // no window, no buffer
    var_desc empty{};
    EXPECT_EQ(h.call("z_get_bt_hx", &empty), 0);

    // Stream-form exports handed no stream at all.
    script_array six[6] = {script_array{1024}, script_array{64}, script_array{64},
                           script_array{64}, script_array{64}, script_array{128}};
    for (auto &c : stream_cases(six)) EXPECT_EQ(h.call(c.name, nullptr), 0) << c.name;

    // A current screen id that names no screen: nothing is painted anywhere.
    h.call("z_siroiro", &scr.ctx);
    h.cur_screen = 9;
    for (auto &c : stream_cases(six)) EXPECT_EQ(h.stream(c.name, c.args), 0) << c.name;
    EXPECT_TRUE(painted().empty());

    // z_gcopy from an offset that names no screen copies nothing.
    h.cur_screen = 0;
    h.make_screen(1, 64, 48).clear(WHITE);
    EXPECT_EQ(h.stream("z_gcopy", {5, 0, 0, 64, 48, 0, 0}), 0);
    EXPECT_TRUE(painted().empty());
    EXPECT_TRUE(scr.record_intact());
}

TEST_F(lib, FrameBeginSkipsAMissingDestination)
{
    script_array x{64};
    int32_t v[16];
    for (int i = 0; i < 16; i++) v[i] = 100 + i;
    script_array src{64};
    std::copy(v, v + 16, src.data());
    h.call("z_get_bt_hx", src.var());
    EXPECT_EQ(h.stream("z_aDDbT", {arg(nullptr, 0), x, arg(nullptr, 0), arg(nullptr, 0), arg(nullptr, 0),
                                   arg(nullptr, 0)}),
              0);
    EXPECT_EQ(x[15], 115);
}
