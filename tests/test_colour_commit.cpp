// A call's colour work, done once: inside a call only the last colour's
// brush and pen can be seen, so a painter makes them at its end, and none
// when it ends on the colour the screen held. Both paths leave the record
// and the DC as every colour call used to, and paint the same pixels.
#include <gtest/gtest.h>

#include "hooks.h"
#include "sides.h"

namespace {

// The colour as a host can look at it: the record's value, its brush's and
// pen's colours, and the DC's text colour and background mode.
struct colour_state {
    uint32_t value, brush, pen, text;
    int mode;
    bool operator==(const colour_state &) const = default;
};

colour_state state_of(const screen_ctx &c)
{
    LOGBRUSH lb{};
    LOGPEN lp{};
    GetObjectA(c.fill_brush, sizeof lb, &lb);
    GetObjectA(c.line_pen, sizeof lp, &lp);
    return {(uint32_t)c.cur_color, lb.lbColor, lp.lopnColor, GetTextColor(c.buffer_dc), GetBkMode(c.buffer_dc)};
}

}  // namespace

// Each painter, met twice so that its texts are learnt: the second time the
// direct path makes no brush of a colour it only passes through. It makes one
// brush and one pen when the call ends on a colour the screen did not hold,
// and none when it ends on the one it held; GDI's side makes one before each
// fill it paints. Both end with the record and the DC alike.
TEST_F(paths, APainterMakesOnlyTheColourItEndsOn)
{
    const struct {
        const char *what;
        std::function<void(side &)> call;
    } painters[] = {
        {"status read-outs", [](side &p) { p.h.stream("z_mdbt03", {-1077, 24, 48, 58, 54, 67}); }},
        {"a window and its button",
         [](side &p) {
             p.h.stream("z_mado", {"Window", 3, 20, 10, 90, 50, 0});
             p.h.stream("z_mado_button", {" OK", 3, 2, 2, 30, 0, 4, 0});
         }},
        {"a raised panel", [](side &p) { p.h.call("z_demdy02", &p.s.ctx, 150, 110); }},
    };
    for (auto &painter : painters) {
        for (const char *before : {"z_kuroiro", "z_akairo"}) {  // the colour each ends on, and another
            make_sides();
            both([&](side &p) {
                p.h.call(before, &p.s.ctx);
                painter.call(p);
                p.h.call(before, &p.s.ctx);
            });
            ASSERT_TRUE(hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::counted));
            colour_state held = state_of(fast->s.ctx);
            HBRUSH brush = fast->s.ctx.fill_brush;
            HPEN pen = fast->s.ctx.line_pen;
            hooks::counts = {};
            painter.call(*fast);
            hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
            painter.call(*gdi);
            bool ends_on_held = state_of(fast->s.ctx).value == held.value;
            EXPECT_EQ(hooks::counts.colours, ends_on_held ? 0 : 1) << painter.what << " after " << before;
            EXPECT_EQ(fast->s.ctx.fill_brush == brush && fast->s.ctx.line_pen == pen, ends_on_held)
                << painter.what << " after " << before;
            EXPECT_EQ(state_of(fast->s.ctx), state_of(gdi->s.ctx)) << painter.what << " after " << before;
            EXPECT_EQ(state_of(fast->s.ctx).mode, TRANSPARENT);
            EXPECT_EQ(differing(), 0) << painter.what << " after " << before;
        }
    }
}

// The script's own colour call makes both anew, the same colour too; and a
// host that set its own background mode and text colour between calls finds
// the painter's, on both paths, with the same pixels.
TEST_F(paths, TheDcEndsAsTheColourCallsLeaveItWhateverTheHostSetBefore)
{
    auto button = [](side &p) { p.h.stream("z_mado_button", {" OK", 3, 2, 2, 30, 0, 4, 0}); };
    both([&](side &p) {
        p.h.stream("z_mado", {"Window", 3, 20, 10, 90, 50, 0});
        button(p);
        button(p);  // learnt
    });
    for (int k = 0; k < 3; k++) {
        both([&](side &p) {
            SetBkMode(p.s.ctx.buffer_dc, OPAQUE);
            SetBkColor(p.s.ctx.buffer_dc, RGB(1, 200, 3));
            SetTextColor(p.s.ctx.buffer_dc, RGB(9, 9, 250));
            button(p);
        });
        EXPECT_EQ(differing(), 0) << k;
        EXPECT_EQ(state_of(fast->s.ctx), state_of(gdi->s.ctx)) << k;
        EXPECT_EQ(state_of(fast->s.ctx).mode, TRANSPARENT) << k;
        EXPECT_EQ(state_of(fast->s.ctx).text, rgb(0, 0, 0)) << k;
    }
    HBRUSH brush = fast->s.ctx.fill_brush;
    HPEN pen = fast->s.ctx.line_pen;
    fast->h.call("z_kuroiro", &fast->s.ctx);  // the colour it holds: made anew all the same
    EXPECT_NE(fast->s.ctx.fill_brush, brush);
    EXPECT_NE(fast->s.ctx.line_pen, pen);
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_EQ(GetObjectType(pen), 0u);
}
