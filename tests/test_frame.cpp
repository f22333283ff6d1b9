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
