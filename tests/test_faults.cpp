// Both paint paths under a GDI that fails now and then: where both meet the
// same fault, both paint the same, and what the raster path keeps never
// comes from a call that failed.
#include <gtest/gtest.h>

#include "hooks.h"
#include "sides.h"

// A painter that sets seven colours and paints six texts in one call: the
// second time it is met, the raster path learns its texts on a scratch DC of
// its own, setting that DC's text colour as it goes. A text colour that
// cannot be set on the screen's DC in that call fails on both paths alike,
// and never on the scratch, so the texts are learnt all the same; each path
// then paints its texts in the colour the DC kept, the next text too.
TEST_F(paths, ATextColourThatFailsWhileTextsAreLearntMeetsBothPathsAlike)
{
    auto panel = [](side &p) { p.h.stream("z_mdbt03", {-1077, 24, 48, 58, 54, 67}); };
    // Black, red, yellow, green and purple, as COLORREFs, and one it never sets.
    for (long colour : {0x000000L, 0x0000FFL, 0x00FFFFL, 0x00FF00L, 0xFF00FFL, 0x123456L}) {
        make_sides();
        both(panel);  // met once: GDI paints, nothing is learnt yet
        for (side *p : {fast.get(), gdi.get()}) ASSERT_TRUE(hooks::set_gdi_mode(p->h.module(), hooks::gdi_mode::faulty));
        hooks::plan_faults({1000, 1, hooks::SHARED, "SetTextColor", colour});
        hooks::counts = {};
        long before = hooks::faults_so_far().faults;
        panel(*fast);
        long captures = hooks::counts.texts;  // each text learnt is painted once on the scratch
        panel(*gdi);
        long failed = hooks::faults_so_far().faults - before;
        hooks::plan_faults({});
        for (side *p : {fast.get(), gdi.get()}) hooks::set_gdi_mode(p->h.module(), hooks::gdi_mode::real);
        EXPECT_GT(captures, 0) << "the raster path learnt nothing in the failing call";
        EXPECT_EQ(failed > 0, colour != 0x123456L) << "text colour " << std::hex << colour;
        EXPECT_EQ(differing(), 0) << "text colour " << std::hex << colour << " failed";
        EXPECT_EQ(GetTextColor(fast->s.ctx.buffer_dc), GetTextColor(gdi->s.ctx.buffer_dc));
        both([](side &p) { p.h.stream("z_mes", {"Afterwards", 4, 100}); });
        EXPECT_EQ(differing(), 0) << "text colour " << std::hex << colour << " failed, and a text followed";
    }
}

// Which question tells an open path is seen once, on a DC of the library's
// own. A look whose DC could not be made saw nothing, and is made again: the
// library then asks what one that never met the fault asks.
TEST_F(paths, ALookAtThisGdiWhoseDcFailedIsMadeAgain)
{
    auto mes = [](side &p) { p.h.stream("z_mes", {"Edit", 4, 4}); };
    // TextOutA calls of the raster side in the step, under the plan.
    auto texts_through_gdi = [&](const hooks::fault_plan &plan) {
        EXPECT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::faulty));
        hooks::plan_faults(plan);
        hooks::counts = {};
        mes(*fast);
        hooks::plan_faults({});
        hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
        return hooks::counts.texts;
    };
    const hooks::fault_plan saved_state_fails = {1000, 1, hooks::QUERY, "SaveDC"};
    // A library that never met the fault: the text is learnt, and the look made.
    both([&](side &p) { p.h.call("z_kuroiro", &p.s.ctx), mes(p), mes(p); });
    long without_the_fault = texts_through_gdi(saved_state_fails);

    make_sides();
    both([&](side &p) { p.h.call("z_kuroiro", &p.s.ctx), mes(p); });
    // Met again: the text's capture makes the call's first DC, the look its second.
    EXPECT_EQ(texts_through_gdi({1000, 1, hooks::QUERY, "CreateCompatibleDC", 1}), 1) << "the capture alone";
    EXPECT_EQ(texts_through_gdi(saved_state_fails), without_the_fault);
    mes(*gdi), mes(*gdi), mes(*gdi);
    EXPECT_EQ(differing(), 0);
}
