// The table of exports reaches every place that calls or judges an export:
// the differential tests' random calls, the script runner and the checks
// for script authors. An export added to the table and to nothing else is
// taken by each of them, or one of these tests fails and names it. (The
// stress test calls every export the table has, and fails naming one it
// never called.)
#include <cstring>
#include <random>
#include <set>
#include <string>

#include "script.h"
#include "sides.h"

namespace {

// Each export's row of the table, with the window it works in.
struct row {
    const char *name;
    bool stream;
    const char *args;
    int window;  // -1 none, -2 its w argument's, else the window
};
#define DIRECT false
#define STREAM true
#define IN_NONE -1
#define IN_SLOT -2
#define IN_EDITOR 4
#define IN_PAD 5
#define ROW_(name, form, args, window) {#name, form, args, window},
const row rows[] = {TESMOR_EXPORT_ROWS(ROW_)};
#undef ROW_
#undef DIRECT
#undef STREAM
#undef IN_NONE
#undef IN_SLOT
#undef IN_EDITOR
#undef IN_PAD

// What an index letter names in the checks' findings; null for none.
const char *slot_named(char letter)
{
    switch (letter) {
    case 'w': return "window slot";
    case 'u': return "menu";
    case 'j': return "item";
    case 'g': return "toggle slot";
    default: return nullptr;
    }
}

// ---- random calls ---------------------------------------------------------------------------

TEST(table_reach, RandomCallsDrawEveryExportOrSayWhyNot)
{
    std::set<std::string> drawn, left;
    for (const draw_row &r : draw_rows()) drawn.insert(r.name);
    for (const left_out &l : not_drawn) {
        EXPECT_TRUE(left.insert(l.name).second) << l.name << " is left out twice";
        EXPECT_TRUE(drawn.count(l.name) == 0) << l.name << " is both drawn and left out";
    }
    std::set<std::string> names;
    for (const row &e : rows) {
        names.insert(e.name);
        bool reached = drawn.count(e.name) || left.count(e.name) || (is_frame_input(e.name) && drawn.count("frame"));
        EXPECT_TRUE(reached) << e.name << ": random_call cannot draw its arguments (" << e.args
                             << "): give it a row in tuned_draws, or a line in not_drawn";
    }
    for (const std::string &n : drawn)
        EXPECT_TRUE(n == "frame" || names.count(n)) << "random_call draws " << n << ", which is no export";
    for (const std::string &n : left) EXPECT_TRUE(names.count(n)) << n << " is left out but is no export";
}

// A row drawn by hand hands its export the ints and the text its letters
// ask for: run() would pass a stream export short, or give a direct one an
// int where the table has none.
TEST(table_reach, TunedDrawsFitTheirExportsLetters)
{
    std::mt19937 rng(5);
    for (const tuned_draw &t : tuned_draws) {
        const export_line &e = export_named(t.name);
        dice d{rng};
        drawn x = t.draw(d);
        size_t ints = 0;
        bool text = false;
        for (const char *k = e.args; *k; k++) {
            if (*k == 't') text = true;
            else if (*k != 'S') ints++;
        }
        if (e.stream)
            EXPECT_EQ(x.ints.size(), ints) << t.name;
        else
            EXPECT_LE(x.ints.size(), ints) << t.name;
        EXPECT_EQ(x.text != nullptr, text && e.stream) << t.name;
    }
}

// ---- the script runner and the checks --------------------------------------------------------

const char *const arrays =
    "array items[256], xs[16], ys[16], folded[16], hot[16], drags[32], v[16], one[1], buf[65]\n";

// A call of the export with an argument of every letter's kind, `value` at
// argument `place`.
std::string call_of(const row &e, int place = -1, const std::string &value = "")
{
    static const char *const six[] = {"items", "xs", "ys", "folded", "hot", "drags"};
    std::string s = std::string(e.name) + "(";
    int six_at = 0;
    for (int k = 0; e.args[k]; k++) {
        char c = e.args[k];
        std::string a = c == 'S' ? "screen" : c == 'V' ? "v" : c == 'P' || c == 'm' ? "one" : c == 'B' ? "buf"
                        : c == 't' ? "\"a\"" : c == 'A' ? six[six_at] : "0";
        six_at += c == 'A';
        s += (k ? ", " : "") + (k == place ? value : a);
    }
    return s + ")\n";
}

// Every export (but func2, whose message box waits for a person) runs in
// the runner with its arguments as the table gives them, right after a
// frame begin and before any window is placed: the checks call it the
// content of a window that has had no z_mado exactly where the table has it
// work in a window.
TEST(table_reach, TheRunnerCallsEveryExportAndTheChecksKnowItsWindow)
{
    for (const row &e : rows) {
        if (!strcmp(e.name, "func2")) continue;
        int place = -1;
        for (int k = 0; e.args[k]; k++)
            if (e.args[k] == 'w') place = k;
        std::string text = std::string(arrays) + "z_aDDbT(items, xs, ys, folded, hot, drags)\n" + call_of(e, place, "3");
        demo::script_session session(200, 120);
        demo::run_result r = demo::run_script_text(session, text, {});
        ASSERT_TRUE(r.ok) << e.name << ": " << r.error << "\n" << text;
        int window = e.window == -2 ? 3 : e.window;
        std::string want = std::string("): content-before-window window ") + std::to_string(window) + " has had no z_mado";
        int found = 0;
        for (const std::string &f : r.findings) found += f.find(want) != std::string::npos;
        EXPECT_EQ(found, window >= 0 ? 1 : 0) << e.name << ": " << want;
    }
}

// Each slot an export names is judged: 16 there is an index-range finding
// that names the slot's kind, one argument at a time.
TEST(table_reach, TheChecksJudgeEverySlotTheTableNames)
{
    int judged = 0;
    for (const row &e : rows)
        for (int k = 0; e.args[k]; k++) {
            const char *what = slot_named(e.args[k]);
            if (!what) continue;
            judged++;
            demo::script_session session(200, 120);
            std::string text = std::string(arrays) + call_of(e, k, "16");
            demo::run_result r = demo::run_script_text(session, text, {});
            ASSERT_TRUE(r.ok) << e.name << ": " << r.error;
            std::string want = std::string("): index-range the ") + what + " 16 is outside 0..15";
            int found = 0;
            for (const std::string &f : r.findings) found += f.find(want) != std::string::npos;
            EXPECT_EQ(found, 1) << e.name << " argument " << k + 1 << ": " << want;
        }
    EXPECT_GT(judged, 0);
}

// Where the library reads or writes through an argument, the runner takes
// no number for it: it knows every such argument by its letter.
TEST(table_reach, TheRunnerRefusesANumberWhereTheTableHasARecord)
{
    demo::script_session session(200, 120);
    for (const row &e : rows)
        for (int k = 0; e.args[k]; k++) {
            char c = e.args[k];
            bool record = strchr("SVPBAm", c) || (c == 't' && !e.stream);
            if (!record) continue;
            std::string text = std::string(arrays) + call_of(e, k, "5");
            demo::run_result r = demo::run_script_text(session, text, {});
            EXPECT_FALSE(r.ok) << e.name << " argument " << k + 1 << " (" << c << ") took a number";
            std::string want = e.name + std::string("'s argument ") + std::to_string(k + 1) + " is a";
            EXPECT_NE(r.error.find(want), std::string::npos) << e.name << ": " << r.error;
        }
}

}  // namespace
