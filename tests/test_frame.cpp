// The frame begin's copy-out and the array-sync exports that copy back in.
#include "fixture.h"

TEST_F(lib, StateIsZeroAtLoadAndCopiedOutInExactSizes)
{
    script_array* six[] = {&items, &xs, &ys, &folded, &hot, &drags};
    for (auto *a : six) std::fill(a->data(), a->data() + a->size(), 0x5EED);
    EXPECT_EQ(frame_begin(), 0);
    for (auto *a : six) {
        EXPECT_TRUE(a->guards_intact());
        for (size_t i = 0; i < a->size(); i++) ASSERT_EQ((*a)[i], 0) << i;
    }
}

// Each sync export overwrites its whole table; the frame begin then shows it
// in its own destination and nowhere else.
TEST_F(lib, SyncExportsCopyAScriptArrayIntoTheirWindowTable)
{
    struct sync_case {
        const char *name;
        script_array *dest;
    } cases[] = {{"z_get_bt_hx", &xs}, {"z_get_bt_hy", &ys}, {"z_bl_mia", &folded}, {"z_bl_mib", &hot}};
    int32_t base = 1000;
    for (auto &c : cases) {
        script_array src{64};
        for (int i = 0; i < 16; i++) src[i] = base + i * (i % 2 ? -1 : 1);
        EXPECT_EQ(h.call(c.name, src.var(), 5, 6, 7), 0);
        base += 1000;
    }
    EXPECT_EQ(frame_begin(), 0);
    base = 1000;
    for (auto &c : cases) {
        for (int i = 0; i < 16; i++) EXPECT_EQ((*c.dest)[i], base + i * (i % 2 ? -1 : 1)) << c.name << i;
        base += 1000;
    }
    for (size_t i = 0; i < items.size(); i++) ASSERT_EQ(items[i], 0);
    for (size_t i = 0; i < drags.size(); i++) ASSERT_EQ(drags[i], 0);

    // A second sync replaces all 16 entries.
    script_array zero{64};
    h.call("z_bl_mib", zero.var());
    frame_begin();
    for (int i = 0; i < 16; i++) EXPECT_EQ(hot[i], 0);
    EXPECT_EQ(xs[3], 997);
}

TEST_F(lib, InputExportsAndNoOpsReturnZero)
{
    EXPECT_EQ(h.call("z_mouse", INT32_MIN, INT32_MAX, -1, 0), 0);
    EXPECT_EQ(h.call("z_bl_bt", -1, INT32_MAX, 3, 4), 0);  // held << 9 wraps
    EXPECT_EQ(h.call("z_las", 1, 2, 3, 4), 0);
    frame_begin();
    EXPECT_EQ(hot[0], 0);
}

// A frame begin works whatever screen is current, and a host may name none
// at that moment: it still copies out and latches the pointer, so the next
// frame's erase finds the drag outline this frame drew.
TEST_F(lib, FrameBeginWithNoCurrentScreenStillCopiesOutAndLatches)
{
    hostsim::screen &s = h.make_screen(1, 400, 300);
    h.cur_screen = 1;
    h.call("z_demdy02", &s.ctx, 400, 300);
    // Window 1's frame stands at (13, 31), 128 x 83 pixels.
    auto step = [&](int x, int y, bool press, int32_t begin_on) {
        h.call("z_mouse", x, y, s.w(), s.h());
        h.call("z_bl_bt", press ? 512 : 0, 1);
        h.cur_screen = begin_on;
        EXPECT_EQ(frame_begin(), 0);
        h.cur_screen = 1;
        h.call("z_sentakukuro", &s.ctx);
        h.stream("z_mado", {"One", 1, 120, 60, 10, 10, 0});
        h.call("z_sentaku", &s.ctx);
    };
    // The outline's grey where it stood 160 rows down.
    auto outline_left_below = [&] {
        int n = 0;
        for (int y = 191; y <= 274; y++)
            for (int x = 13; x <= 141; x++) n += s.pixel(x, y) == rgb(140, 140, 140);
        return n;
    };
    step(60, 40, true, 1);  // on the title bar: the drag begins

    script_array *six[] = {&items, &xs, &ys, &folded, &hot, &drags};
    for (auto *a : six) std::fill(a->data(), a->data() + a->size(), 0x5EED);
    step(60, 200, false, 9);  // the host has no screen 9
    size_t left = 0;
    for (auto *a : six) left += std::count(a->data(), a->data() + a->size(), 0x5EED);
    EXPECT_EQ(left, 0u) << "entries not copied out";
    EXPECT_EQ(xs[1], 13);
    EXPECT_EQ(ys[1], 31);
    EXPECT_EQ(drags[2], 1) << "window 1's drag, begun open";
    ASSERT_GT(outline_left_below(), 0);

    step(260, 40, false, 1);
    EXPECT_EQ(outline_left_below(), 0) << "the erase went by the pointer that frame begin latched";
}

// The hold test is the held bit under the frame's button mask. Before the
// first frame begin the mask is 0, and a held value without bit 0 (2 makes
// hold_bits 1024) has nothing under the mask of 512: neither is a hold. The
// pointer on window 1's fold button shows no pressed face then, and the drag
// pad reports no travel.
TEST(hold, OnlyTheHeldBitUnderTheMaskIsAHold)
{
    struct run {
        hostsim::host h;
        hostsim::screen &s = h.make_screen(0, 400, 300);
        script_array six[6] = {script_array{1024}, script_array{64}, script_array{64},
                               script_array{64},   script_array{64}, script_array{128}};
        void begin() { h.stream("z_aDDbT", {six[0], six[1], six[2], six[3], six[4], six[5]}); }
        // Window 1 (frame at (13, 31), its fold button around (128, 41)) with
        // the pointer on the fold button and the given held value.
        std::vector<uint32_t> fold_face(bool begun, int held)
        {
            s.clear(rgb(0, 200, 0));
            h.call("z_mouse", 128, 41, s.w(), s.h());
            if (begun) h.call("z_bl_bt", 0, 0), begin();
            h.call("z_bl_bt", 0, held);
            h.stream("z_mado", {"One", 1, 120, 60, 10, 10, 0});
            return s.pixels();
        }
        // A press and hold at (100, 100) inside the pad, then the pointer 50
        // right and 30 down with the given held value.
        std::pair<int, int> pad_travel(bool begun, int held)
        {
            script_array dx{4}, dy{4};
            int at[2][2] = {{100, 100}, {150, 130}};
            for (int k = 0; k < 2; k++) {
                h.call("z_mouse", at[k][0], at[k][1], s.w(), s.h());
                h.call("z_bl_bt", k ? 0 : 512, k ? held : 1);
                if (begun) begin();
                h.stream("z_mdbt05", {dx, dy});
            }
            return {dx[0], dy[0]};
        }
    };
    const struct {
        const char *what;
        bool begun;
        int held;
        bool a_hold;
    } cases[] = {
        {"held 1", true, 1, true},
        {"held 3: bit 0 with another", true, 3, true},
        {"held 1 before the first frame begin", false, 1, false},
        {"held 2", true, 2, false},
        {"held 1024", true, 1024, false},
    };
    std::vector<uint32_t> up;
    {
        run r;
        up = r.fold_face(true, 0);
    }
    for (auto &c : cases) {
        {
            run r;  // a freshly loaded library for each
            EXPECT_EQ(r.fold_face(c.begun, c.held) != up, c.a_hold) << c.what << ": the pressed fold face";
        }
        run r;
        EXPECT_EQ(r.pad_travel(c.begun, c.held), c.a_hold ? std::pair(50, 30) : std::pair(0, 0)) << c.what;
    }
}
