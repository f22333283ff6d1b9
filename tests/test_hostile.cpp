// Hosts of every kind, from the catalogue of hosts.h, met through both paint
// paths side by side; and the reasons for GDI that the catalogue must make
// fire. The open paths a host leaves are followed further here.
#include <algorithm>
#include <set>
#include <string>

#include "hosts.h"

TEST_F(hostile, HostsOfEveryKindPaintBothPathsAlike)
{
    host_objects objects;
    std::vector<host> hosts = host_catalogue(objects);
    std::mt19937 rng(23);
    for (const host &row : hosts) paint_through(row, rng);
    fast.reset();
    gdi.reset();
}

// A reason for GDI that no host of the catalogue makes fire is a reason no
// test shows painting alike: each needs a row, or is one no state of a host
// can bring about and fires in a test of its own.
TEST_F(hostile, EveryReasonForGdiHasAHostThatMakesItFire)
{
    std::set<std::string> table;
    for (const hooks::paint_count &c : hooks::paint_counts(fast->h.module())) table.insert(c.name);
    ASSERT_TRUE(table.count("PAINT_DIRECT")) << "the library's counts could not be read";
    host_objects objects;
    std::set<std::string> expected;
    for (const host &row : host_catalogue(objects))
        for (const char *choice : {row.fill, row.text}) {
            EXPECT_TRUE(table.count(choice)) << row.what << ": the library's table has no " << choice;
            expected.insert(choice);
        }
    std::set<std::string> elsewhere;
    for (const reason_elsewhere &r : reasons_not_by_a_host) {
        EXPECT_TRUE(table.count(r.reason)) << r.reason << ": not in the library's table";
        EXPECT_FALSE(expected.count(r.reason))
            << r.reason << ": a host row makes it fire, so it needs no test elsewhere (" << r.fired_by << ")";
        elsewhere.insert(r.reason);
    }
    for (const std::string &name : table)
        EXPECT_TRUE(name == "PAINT_DIRECT" || expected.count(name) || elsewhere.count(name))
            << name << ": no host makes it fire. Add a row that expects it to host_catalogue in tests/hosts.h, or, "
            << "when no state of a host can bring it about, a line to reasons_not_by_a_host naming the test that does";
}

// A path the host has begun and not ended: GDI adds the text's outlines to
// the path and paints no pixel, so a learnt text must not be written. The
// question that finds the path leaves it as the host had it: the figure the
// host goes on with, and the outlines, come out alike on both sides. With no
// path open the text is written directly again.
struct open_path : hostile {
    void texts_in_an_open_path()
    {
        both([](side &p) { p.h.call("z_kuroiro", &p.s.ctx); });
        for (int k = 0; k < 3; k++) {
            std::vector<POINT> points[2];
            std::vector<BYTE> kinds[2];
            both([&](side &p) {
                HDC dc = p.s.ctx.buffer_dc;
                BeginPath(dc);
                MoveToEx(dc, 1, 1, nullptr);
                LineTo(dc, 30, 2);
                p.h.stream("z_mes", {"Edit", 4, 4});
                LineTo(dc, 60, 40);
                EndPath(dc);
                int n = GetPath(dc, nullptr, nullptr, 0), at = &p == fast.get() ? 0 : 1;
                points[at].resize((size_t)std::max(n, 0));
                kinds[at].resize(points[at].size());
                if (n > 0) GetPath(dc, points[at].data(), kinds[at].data(), n);
                AbortPath(dc);
            });
            EXPECT_EQ(differing(), 0) << "call " << k;
            ASSERT_EQ(points[0].size(), points[1].size()) << "call " << k;
            ASSERT_GE(points[0].size(), 3u);
            for (size_t j = 0; j < points[0].size(); j++) {
                EXPECT_TRUE(points[0][j].x == points[1][j].x && points[0][j].y == points[1][j].y)
                    << "call " << k << ", point " << j;
                EXPECT_EQ(kinds[0][j], kinds[1][j]) << "call " << k << ", point " << j;
            }
        }
        EXPECT_TRUE(gdi->s.painted(UNTOUCHED).empty());
        EXPECT_EQ(texts_through_gdi([](side &p) { p.h.stream("z_mes", {"Edit", 4, 4}); }), 0)
            << "a learnt text with no path open";
    }
    // TextOutA calls the direct side makes in `step`, with `failing` failing.
    long texts_through_gdi(const std::function<void(side &)> &step, const char *failing = nullptr)
    {
        EXPECT_TRUE(hooks::set_gdi_mode(fast->h.module(), failing ? hooks::gdi_mode::faulty : hooks::gdi_mode::counted));
        if (failing) hooks::plan_faults({1000, 1, hooks::QUERY, failing});
        hooks::counts = {};
        step(*fast);
        long n = hooks::counts.texts;
        hooks::plan_faults({});
        hooks::set_gdi_mode(fast->h.module(), hooks::gdi_mode::real);
        return n;
    }
};

// Whichever question this GDI answers (under Wine, PolyPolyline of no
// lines), the text goes to GDI when the question fails.
TEST_F(open_path, TextInAnOpenPathGoesToThePathAlone)
{
    texts_in_an_open_path();
    auto mes = [](side &p) { p.h.stream("z_mes", {"Edit", 4, 4}); };
    long n = texts_through_gdi(mes, "PolyPolyline");
    if (n == 0) n = texts_through_gdi(mes, "SaveDC");  // the look chose the saved state
    EXPECT_EQ(n, 1);
    mes(*gdi);
    EXPECT_EQ(differing(), 0);
}

// Where the look at this GDI cannot be made, the path is ended inside a
// saved state of the DC, and the restore gives it back open. When the state
// cannot be saved or restored, the text goes to GDI.
TEST_F(open_path, TextInAnOpenPathGoesToThePathAloneByTheSavedState)
{
    auto mes = [](side &p) { p.h.stream("z_mes", {"Edit", 4, 4}); };
    both([&](side &p) { p.h.call("z_kuroiro", &p.s.ctx), mes(p); });
    // Met again, the text is learnt (its capture's TextOutA), the look at
    // this GDI fails, and the saved state answers from then on.
    EXPECT_EQ(texts_through_gdi(mes, "PolyPolyline"), 1);
    EXPECT_EQ(texts_through_gdi(mes), 0);
    both([](side &p) { p.s.clear(UNTOUCHED); });
    texts_in_an_open_path();
    for (const char *failing : {"SaveDC", "EndPath", "RestoreDC"}) {
        EXPECT_EQ(texts_through_gdi(mes, failing), 1) << failing;
        mes(*gdi);
        EXPECT_EQ(differing(), 0) << failing;
    }
}
