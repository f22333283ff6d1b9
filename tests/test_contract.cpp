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

// Each stream-form export with a full set of script arguments.
struct stream_case {
    const char *name;
    std::vector<arg> args;
};

static std::vector<stream_case> stream_cases(script_array *six)
{
    return {
        {"z_aDDbT", {six[0], six[1], six[2], six[3], six[4], six[5]}},
        {"z_boxf", {0, 0, 63, 47}},
        {"z_line", {0, 0, 63, 47}},
        {"z_lline", {0, 0, 63, 47}},
        {"z_lo_line", {0, 0, 63, 47}},
        {"z_lo_boxf", {0, 0, 63, 47}},
        {"z_mes", {"text", 1, 1}},
        {"z_gcopy", {1, 0, 0, 64, 48, 0, 0}},
        {"z_demdy02ex", {0, 0, 63, 47}},
        {"z_demdy02exa", {63, 47, 0, 0, 63, 47}},
        {"z_demdy03", {0, 0, 1, 0}},
        {"z_demdy04", {0, 0, 20, 10}},
        {"z_demdy08", {0, 0, 20, 0, 0, 10}},
        {"z_demdy09", {0, 0, 20, 0, 0, 10}},
        {"z_mado", {"title", 0, 20, 10, 0, 0, 0}},
        {"z_mado_mes", {"text", 0, 1, 1}},
        {"z_mado_boxf", {0, 0, 0, 20, 10}},
        {"z_mado_line", {0, 0, 0, 20, 10}},
        {"z_mado_lline", {0, 0, 0, 20, 10}},
        {"z_mado_gcopy", {0, 1, 0, 0, 64, 48, 0, 0}},
        {"z_mado_button", {"b", 0, 0, 0, 0, 0, 0, 0}},
        {"z_mado_button_revs", {"b", 0, 0, 0, 0, 0, 0, 0}},
        {"z_mado_button_o", {"b", 0, 0, 0, 0, 0, 0, 0, 0}},
        {"z_bUt", {"File", 0, 3}},
        {"z_a_bUt", {"Open", 0, 0}},
        {"z_mdbt01", {six[1]}},
        {"z_mdbt02", {1, 2, 3, 4, 5}},
        {"z_mdbt03", {1, 2, 3, 4, 5, 6}},
        {"z_mdbt04", {1, 2, 3, 4, 5}},
        {"z_mdbt05", {six[2], six[3]}},
        {"z_linea", {0, 0, 63, 47, 0xFFFFFF}},
        {"drawgcopy", {1, 0, 0, 64, 48, 0, 0}},
        {"drawgcopyb", {1, 0, 0, 64, 48, 0, 0}},
    };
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
    // Direct-form exports handed no screen, no variable or no data.
    for (const char *name : {"z_color", "z_siroiro", "z_kuroiro", "z_haiiroii", "z_aoiro", "z_kiiroiro",
                             "z_akairo", "z_midoriiro", "z_murasakiiro", "z_haiiro", "z_haiiroi", "z_xline",
                             "z_yline", "drw_btn", "z_pset", "z_get_bt_hx", "z_get_bt_hy", "z_bl_mia", "z_bl_mib",
                             "func1", "func4x", "func4y", "z_demdy02", "z_demdy05", "z_demdy06", "z_demdy07",
                             "z_demdy04a", "z_sentaku", "z_sentakukuro", "z_demdy01"})
        EXPECT_EQ(h.call(name, nullptr, 1, 2, 3), 0) << name;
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
