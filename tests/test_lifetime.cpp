// The library loaded and freed again and again, as a host that loads it for
// each script run does: what it keeps between calls is given back at every
// FreeLibrary, so nothing piles up in the host's process.
#include "fixture.h"
#include "hooks.h"

// Each load paints a box and a text (on the raster path that keeps a region
// for the DC's clip between calls). The brush and pen left in the screen
// record are the host's to delete, and hostsim deletes them before it frees
// the library; after that no GDI object the library made may be left.
TEST(lifetime, FreeLibraryLeavesNoGdiObjectOfTheLibrarysBehind)
{
    HMODULE module = nullptr;
    for (int load = 0; load < 8; load++) {
        hostsim::host h;
        if (!module) module = h.module();
        ASSERT_EQ(h.module(), module) << "loaded at another address: the counts would part";
        // Counted as made, and nothing planned to fail.
        hooks::plan_faults({});
        ASSERT_TRUE(hooks::set_gdi_mode(module, hooks::gdi_mode::faulty));
        hostsim::screen &s = h.make_screen(0, 64, 48);
        h.call("z_akairo", &s.ctx);
        h.stream("z_boxf", {1, 1, 20, 20});
        h.stream("z_mes", {"Text 12", 2, 30});
        EXPECT_NE(s.pixel(5, 5), 0u);
        EXPECT_GE(hooks::live_objects(module), 2) << "the record's brush and pen, counted";
        hooks::set_gdi_mode(module, hooks::gdi_mode::real);
    }
    EXPECT_EQ(hooks::live_objects(module), 0);
}
