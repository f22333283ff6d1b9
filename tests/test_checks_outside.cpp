// Scripts an author writes by the guide, beyond the docs' own blocks, run with
// the checks on: each gives no finding. Each ends by testing that its input
// did what the script was written for (a click clicked, a drag moved the
// window, a choice was read); a test that fails names an unset variable
// (`did_not_happen`) and its line.
#include <gtest/gtest.h>

#include "docs.h"
#include "script.h"

namespace {

// One row of the table below. Rows are filled in by position, so the two members with defaults can
// be left off the end, but a row that sets frame must also give after, as an empty string if it
// has no test to add.
struct clean_case {
    const char *what;
    // Pasted into the script unchanged, so its last line must end in a newline, or the z_sentaku
    // call that follows would land on the same line. It is not read when frame is set.
    const char *body;  // a frame's calls, between z_sentakukuro and z_sentaku
    // The mouse input, as steps of x, y, action and an optional frame count. A step without a
    // count lasts one frame, so "40 55 press, 40 55 held 70" takes 71 frames.
    const char *tour;
    // Script text of one or more tests, each written as the condition under which the input failed
    // to do its work.
    const char *after = "";  // after the loop: what the input must have done
    // For rows that need another order of calls, such as input sent after z_sentaku. Such a loop
    // must make the input, z_aDDbT and show calls itself, and must count f itself if it tests f.
    const char *frame = nullptr;  // a whole frame loop of its own, in place of the usual one
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// clean_case. Without it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const clean_case &c, std::ostream *out) { *out << c.what; }

// Builds the full script in three parts: a prologue shared by all rows, the frame loop, and the
// row's closing tests.
std::string script_of(const clean_case &c)
{
    // items holds 16 entries for each of 16 menus, so item i of menu m is items[m * 16 + i]. The
    // counters start at 0 so that a closing test reads a set variable even if the input never
    // reached its target: go stays 0 and "if go != 1" fires. A new counter used by a row needs its
    // start value here as well.
    std::string s = "array items[256], xs[16], ys[16], folded[16], hot[16], drags[32], mode[1], dx[1], dy[1]\n"
                    "f = 0\ngo = 0\ngrid = 0\ncopies = 0\nquits = 0\npaused = 0\n"
                    "z_demdy02(screen, 320, 160)\n";
    // The usual loop adds 1 to f before anything else, so a body sees f == 1 in the first frame.
    // Input goes in before z_aDDbT, and the body's painting sits between z_sentakukuro and
    // z_sentaku. The std::string around the first literal is needed because two character pointers
    // can't be joined with +.
    if (c.frame)
        s += c.frame;
    else
        s += std::string("loop\n f = f + 1\n z_mouse(mouse_x, mouse_y, 320, 160)\n z_bl_bt(buttons, held)\n"
                         " z_aDDbT(items, xs, ys, folded, hot, drags)\n z_sentakukuro(screen)\n") +
             c.body + " z_sentaku(screen)\n show the screen\nend loop\n";
    // The tests come after "end loop", so they run once and see the final values, not those of a
    // frame halfway through a drag.
    return s + c.after;
}

// Three windows: window 1 at frame corner (8, 26), window 2 at (113, 26),
// window 3 at (218, 26), each 90 x 40; a push button in window 1 at screen
// (16, 49), a toggle in window 3 at (226, 49).
#define THREE                                                          \
    " z_mado(\"One\", 1, 90, 40, 5, 5, 0)\n"                           \
    " z_mado_button(\" Go\", 1, 4, 4, 0, 0, 10, 0)\n"                  \
    " if stat == 10 then go = go + 1\n"                                \
    " z_mado(\"Two\", 2, 90, 40, 110, 5, 0)\n"                         \
    " z_mado_mes(\"two\", 2, 4, 24)\n"                                 \
    " z_mado(\"Three\", 3, 90, 40, 215, 5, 0)\n"                       \
    " z_mado_button_o(\" Grid\", 3, 4, 4, 0, 0, 10, 0, 0)\n"           \
    " if stat == 10 then grid = grid + 1\n"                            \
    " if stat == 11 then grid = grid + 10\n"
// Menu 0 has two items and menu 1 has four; the last two arguments of z_a_bUt are menu and item.
// Quit is therefore items[1] and Copy is items[1 * 16 + 2], which is items[18]. The rows treat the
// value 2 there as a choice made, and clear it with z_resetF_B.
#define MENUS                                                                                      \
    " z_bUt(\"File\", 0, 2)\n z_a_bUt(\"Open\", 0, 0)\n z_a_bUt(\"Quit\", 0, 1)\n"                 \
    " z_bUt(\"Edit\", 1, 4)\n z_a_bUt(\"Undo\", 1, 0)\n z_a_bUt(\"Cut\", 1, 1)\n"                  \
    " z_a_bUt(\"Copy\", 1, 2)\n z_a_bUt(\"Paste\", 1, 3)\n"
// Completes an "if" whose condition describes the failure. The leading space and the closing
// newline let it follow a string literal directly and let several tests be chained. No script may
// ever assign did_not_happen, or these tests would pass silently.
#define UNLESS_DONE " then x = did_not_happen\n"

// Frame numbers in a body must match the tour. In the row that clears after 50 frames, 70 frames
// at rest and two clicks put the first choice in frame 72, cleared at f == 122; 40 more frames and
// two clicks put the second in frame 114, cleared at f == 164. Expected places come from the
// window calls: a window asked for at (110, 5) has its corner at (113, 26), so xs[2] == 113 means
// it never moved, and a window placed at xs[1] + 100 ends at xs[1] + 103. A grid of 11 is one stat
// of 10 plus one of 11.
const clean_case clean_cases[] = {
        {"three windows: a click, a toggle on and off, window 2 dragged by its title, then 70 frames at rest", THREE,
         "300 150 up, 40 55 click, 300 150 up, 250 55 click, 300 150 up, 250 55 click, 300 150 up,"
         "140 35 press, 145 60 held, 150 100 held 2, 150 100 up 70",
         "if go != 1" UNLESS_DONE "if grid != 11" UNLESS_DONE "if xs[2] == 113" UNLESS_DONE},
        {"a window dragged partly off the bottom right, then back, and one pushed against the top row",
         " z_mado(\"One\", 1, 90, 40, 5, 5, 0)\n z_mado_mes(\"one\", 1, 4, 4)\n z_mado(\"Two\", 2, 90, 40, 110, 5, 0)\n",
         "300 150 up, 40 35 press, 120 80 held, 250 140 held 2, 315 158 held, 315 158 up 5, 315 150 press,"
         "200 100 held, 100 60 held, 100 60 up 5, 140 35 press, 140 0 held 2, 140 0 up 70",
         "if xs[1] == 8" UNLESS_DONE},
        {"the button pressed on a window, held 70 frames, then three clicks in three frames", THREE,
         "300 150 up, 40 55 press, 40 55 held 70, 40 55 up, 40 55 click, 40 55 click, 40 55 click, 40 55 press, 40 55 click, 300 150 up",
         "if go != 6" UNLESS_DONE},
        {"window 1 folded, dragged while folded and opened again, with its content every frame",
         " z_mado(\"One\", 1, 90, 40, 5, 5, 0)\n z_mado_mes(\"one\", 1, 4, 4)\n"
         " z_mado_button(\" Go\", 1, 4, 20, 0, 0, 10, 0)\n z_mado_button_o(\" T\", 1, 40, 20, 0, 0, 4, 0, 2)\n",
         "300 150 up, 93 36 click, 300 150 up 2, 40 35 press, 150 80 held 2, 150 80 up 3, 203 81 click, 300 150 up 70",
         "if folded[1] != 0" UNLESS_DONE "if xs[1] == 8" UNLESS_DONE},
        {"menus: a list moved to the next title, choices read right after z_aDDbT and cleared, 70 frames on",
         " if items[1 * 16 + 2] == 2 then\n  z_resetF_B(1, 2)\n  copies = copies + 1\n end if\n"
         " if items[0 * 16 + 1] == 2 then\n  z_resetF_B(0, 1)\n  quits = quits + 1\n end if\n"
         " z_mado(\"Doc\", 1, 200, 60, 20, 40, 0)\n z_mado_mes(\"text\", 1, 4, 4)\n" MENUS,
         "300 150 up, 30 8 click, 90 8 up, 100 62 click, 300 150 up 3, 30 8 click, 30 46 click, 300 150 up 3,"
         "30 8 click, 30 46 click, 300 150 up 70",
         "if copies != 1" UNLESS_DONE "if quits != 2" UNLESS_DONE},
        {"a choice made after 70 frames and another after 110, each cleared 50 frames later",
         " if f == 122 then z_resetF_B(0, 1)\n if f == 164 then z_resetF_B(0, 0)\n"
         " if f > 122 then\n  if items[1] == 2 then x = did_not_happen\n end if\n" MENUS,
         "300 150 up 70, 30 8 click, 30 46 click, 300 150 up 40, 30 8 click, 30 28 click, 300 150 up 80",
         "if items[0] == 2" UNLESS_DONE},
        {"choices cleared after the outline, and before the next z_aDDbT",
         MENUS, "300 150 up, 30 8 click, 30 46 click, 300 150 up 3, 90 8 click, 100 62 click, 300 150 up 70", "",
         "loop\n f = f + 1\n if items[1 * 16 + 2] == 2 then z_resetF_B(1, 2)\n"
         " z_mouse(mouse_x, mouse_y, 320, 160)\n z_bl_bt(buttons, held)\n z_aDDbT(items, xs, ys, folded, hot, drags)\n"
         " z_sentakukuro(screen)\n" MENUS " z_sentaku(screen)\n if items[1] == 2 then z_resetF_B(0, 1)\n"
         " show the screen\nend loop\n"},
        {"the editor: clicks along the tab row, the read-outs of the mode set, the theme set again, a long drag in the pad",
         " if mode[0] == 0 then mode[0] = 2\n z_mado(\"Editor\", 4, 304, 60, 0, 0, 0)\n z_mdbt01(mode)\n"
         " z_mado_color(0, 1)\n if mode[0] == 1 then z_mdbt02(1, 2, 3, 4, 1)\n"
         " if mode[0] == 2 then z_mdbt03(3, 1, 8, 12, 1, 2)\n if mode[0] == 3 then z_mdbt04(1, 2, 3, 4, 5)\n"
         " z_mado(\"Pad\", 5, 100, 20, 150, 110, 0)\n z_mdbt05(dx, dy)\n",
         "300 150 up, 20 45 click, 300 150 up, 60 45 click, 300 150 up, 100 45 click, 200 155 press,"
         "220 158 held 70, 220 158 up 3",
         "if dx[0] != 20" UNLESS_DONE "if dy[0] != 3" UNLESS_DONE},
        {"copies: from the second screen, partly off either screen, within one screen, into a window, "
         "and painting on screen 1 between the windows, while a window is dragged",
         " set the current screen to 1\n z_color(screen, 200, 0, 0)\n z_boxf(0, 0, 15, 7)\n"
         " z_gcopy(-1, 0, 0, 8, 8, 0, 0)\n drawgcopy(-1, 300, 0, 16, 8, 0, 0)\n set the current screen to 0\n"
         " z_gcopy(1, 0, 0, 16, 8, 200, 120)\n drawgcopy(1, 0, 0, 16, 8, 310, 155)\n"
         " drawgcopyb(1, 8, 4, 16, 8, 250, 120)\n drawgcopy(1, -8, -4, 16, 8, 0, 30)\n"
         " drawgcopyb(1, 0, 0, 16, 8, -10, -4)\n z_gcopy(0, 0, 0, 10, 10, 100, 100)\n"
         " z_mado(\"One\", 1, 90, 40, 5, 5, 0)\n z_mado_gcopy(1, 1, 0, 0, 16, 8, 4, 4)\n",
         "300 150 up 3, 40 35 press, 80 60 held, 80 60 up 70"},
        {"a theme change in frame 20 with the backdrop painted again, after a drag", "", "300 150 up, 40 35 press, 80 60 held 2, 80 60 up 70",
         "",
         "loop\n f = f + 1\n z_mouse(mouse_x, mouse_y, 320, 160)\n z_bl_bt(buttons, held)\n"
         " z_aDDbT(items, xs, ys, folded, hot, drags)\n if f == 20 then\n  z_mado_color(0, 2)\n"
         "  z_demdy02(screen, 320, 160)\n end if\n z_sentakukuro(screen)\n z_mado(\"One\", 1, 90, 40, 5, 5, 0)\n"
         " z_mado(\"Two\", 2, 90, 40, 110, 5, 0)\n z_sentaku(screen)\n show the screen\nend loop\n"},
        {"the input sent after z_sentaku, for the next frame, through a click and a drag", "",
         "300 150 up, 40 55 click, 300 150 up, 40 35 press, 60 50 held, 80 60 held, 100 70 held, 100 70 up 5",
         "if go != 1" UNLESS_DONE "if xs[1] == 8" UNLESS_DONE,
         "loop\n z_aDDbT(items, xs, ys, folded, hot, drags)\n z_sentakukuro(screen)\n" THREE
         " z_sentaku(screen)\n show the screen\n z_mouse(mouse_x, mouse_y, 320, 160)\n z_bl_bt(buttons, held)\nend loop\n"},
        {"frames that paint nothing (paused) while no drag or erase is pending, then painting again", "",
         "300 150 up 3, 40 55 click, 300 150 up 8, 40 55 click, 300 150 up 2", "if go != 2" UNLESS_DONE,
         "loop\n f = f + 1\n z_mouse(mouse_x, mouse_y, 320, 160)\n z_bl_bt(buttons, held)\n"
         " z_aDDbT(items, xs, ys, folded, hot, drags)\n paused = 0\n if f > 4 then paused = 1\n if f > 8 then paused = 0\n"
         " if paused == 0 then\n  z_sentakukuro(screen)\n" THREE "  z_sentaku(screen)\n end if\n"
         " show the screen\nend loop\n"},
        {"no z_sentakukuro at all, and no window dragged: clicks, a held button, a press held on the backdrop", "",
         "300 150 up, 40 55 click, 300 150 up, 40 55 press, 40 55 held 3, 40 55 up 3, 250 140 press, 250 140 held 3,"
         "300 150 up 3, 40 35 click, 300 150 up 3",
         "if go != 2" UNLESS_DONE,
         "loop\n z_mouse(mouse_x, mouse_y, 320, 160)\n z_bl_bt(buttons, held)\n"
         " z_aDDbT(items, xs, ys, folded, hot, drags)\n" THREE " z_sentaku(screen)\n show the screen\nend loop\n"},
        {"window 2 placed from window 1's place, following it after a drop; window 1 brought forward by painting it last",
         " if f < 3 then z_mado(\"One\", 1, 90, 40, 5, 5, 0)\n"
         " if f > 1 then z_mado(\"Two\", 2, 60, 30, xs[1] + 100, ys[1] - 21, 0)\n"
         " if f >= 3 then z_mado(\"One\", 1, 90, 40, 5, 5, 0)\n z_mado_mes(\"one\", 1, 4, 4)\n",
         "300 150 up 2, 40 35 press, 60 50 held, 80 60 held, 100 70 held, 100 70 up 5, 300 150 up 5",
         "if xs[2] != xs[1] + 103" UNLESS_DONE},
        {"one toggle slot used by window 1's toggle, then in later frames by window 2's",
         " z_mado(\"One\", 1, 90, 40, 5, 5, 0)\n z_mado(\"Two\", 2, 90, 40, 110, 5, 0)\n"
         " if f < 4 then z_mado_button_o(\"A\", 1, 4, 4, 0, 0, 2, 0, 3)\n"
         " if f >= 4 then z_mado_button_o(\"B\", 2, 4, 4, 0, 0, 2, 0, 3)\n",
         "300 150 up 6"},
        {"a menu with all 16 items, one with none, and the last menu slot",
         " z_bUt(\"File\", 0, 16)\n z_a_bUt(\"Last\", 0, 15)\n z_bUt(\"Empty\", 1, 0)\n z_bUt(\"End\", 15, 1)\n"
         " z_a_bUt(\"x\", 15, 0)\n",
         "300 150 up, 30 8 click, 30 300 up 3"},
};

// Needs no members: each test builds its own session, script and tour from its row.
class clean_script : public ::testing::TestWithParam<clean_case> {};

// Fails in two ways: the script doesn't run to its end, or it runs and the checks report
// something.
TEST_P(clean_script, GivesNoFinding)
{
    const clean_case &c = GetParam();
    std::vector<demo::tour_frame> tour;
    std::string error;
    // Stops the test on a mistyped tour, so the message is about the tour and not about a script
    // run with the wrong input.
    ASSERT_TRUE(demo::parse_tour(c.tour, tour, error)) << error;
    // The scripts spell out 320 and 160 themselves, so a change to these constants doesn't reach
    // them.
    demo::script_session session(demo::DOC_W, demo::DOC_H);
    // Kept in a variable so that a failed run can print the whole text, in which the line named by
    // the error can be looked up.
    std::string text = script_of(c);
    demo::run_result r = demo::run_script_text(session, text, tour);
    ASSERT_TRUE(r.ok) << c.what << ": " << r.error << "\n" << text;
    // ADD_FAILURE doesn't end the test, so one run lists every finding of the row.
    for (const std::string &f : r.findings) ADD_FAILURE() << c.what << ": " << f;
}

// Test names may hold only letters, digits and underscores, which rules out the sentences in what,
// so the row's index is used: the first row is case0. A row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(scripts, clean_script, ::testing::ValuesIn(clean_cases),
                         [](const ::testing::TestParamInfo<clean_case> &p) { return "case" + std::to_string(p.index); });

}  // namespace
