// Both paint paths under a GDI that fails now and then: where both meet the
// same fault, both paint the same, and what the raster path keeps never
// comes from a call that failed.
#include <gtest/gtest.h>

#include "hooks.h"
#include "sides.h"

// A painter that sets seven colours and paints six texts in one call: the
// second time it is met, the raster path learns its texts on a scratch DC of
// its own, setting that DC's text colour as it goes. A fault of the n-th
// text colour set on the screen's DC meets both paths alike, whatever the
// scratch asked before it, and the next text is painted in whatever colour
// the fault left in the DC.
TEST_F(paths, ATextColourThatFailsWhileTextsAreLearntMeetsBothPathsAlike)
{
    auto panel = [](side &p) { p.h.stream("z_mdbt03", {-1077, 24, 48, 58, 54, 67}); };
    // Past the seventh, no colour of the screen's fails, on either path.
    for (long nth = 0; nth < 12; nth++) {
        make_sides();
        both(panel);  // met once: GDI paints, nothing is learnt yet
        for (side *p : {fast.get(), gdi.get()}) ASSERT_TRUE(hooks::set_gdi_mode(p->h.module(), hooks::gdi_mode::faulty));
        hooks::plan_faults({1000, 1, hooks::SHARED, "SetTextColor", nth});
        hooks::counts = {};
        panel(*fast);
        long captures = hooks::counts.texts;  // each text learnt is painted once on the scratch
        hooks::plan_faults({1000, 1, hooks::SHARED, "SetTextColor", nth});
        panel(*gdi);
        hooks::plan_faults({});
        for (side *p : {fast.get(), gdi.get()}) hooks::set_gdi_mode(p->h.module(), hooks::gdi_mode::real);
        EXPECT_GT(captures, 0) << "the raster path learnt nothing in the failing call";
        EXPECT_EQ(differing(), 0) << "text colour " << nth << " (from 0) of the call failed";
        both([](side &p) { p.h.stream("z_mes", {"Afterwards", 4, 100}); });
        EXPECT_EQ(differing(), 0) << "text colour " << nth << " (from 0) of the call failed, and a text followed";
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
