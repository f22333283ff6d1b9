// The docs run: every code block of the guide paints the picture under it,
// pixel for pixel, and gives the findings it names; every wrong line of the
// checks gives its rule's ID once and the right line gives nothing; the
// export reference gives each export as the table of exports does; the
// README's script and finding are what the library runs and writes. Then the
// runner itself: what it makes of the calls, and of script input it cannot
// run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "docs.h"
#include "script.h"
#include "tesmor.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include "stb_image.h"

static std::string read_doc(const std::string &name)
{
    std::ifstream f(std::string(TESMOR_DOCS_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    return text.str();
}

struct doc_param {
    std::string doc;
    demo::doc_case c;
};

static std::vector<doc_param> cases_of(const std::string &doc)
{
    std::vector<demo::doc_case> cases;
    std::string error;
    std::string text = read_doc(doc);
    if (text.empty() || !demo::doc_cases(text, cases, error)) {
        // Left empty, the suite would pass without running a block.
        ADD_FAILURE() << doc << ": " << (text.empty() ? "cannot be read" : error);
        return {{doc, {}}};
    }
    std::vector<doc_param> out;
    for (const demo::doc_case &c : cases) out.push_back({doc, c});
    return out;
}

static void PrintTo(const doc_param &p, std::ostream *out) { *out << p.doc << ":" << p.c.line; }
static void PrintTo(const struct run_case &c, std::ostream *out);

class doc_block : public ::testing::TestWithParam<doc_param> {};

TEST_P(doc_block, RunsAndPaintsItsPicture)
{
    const doc_param &p = GetParam();
    const demo::doc_case &c = p.c;
    ASSERT_FALSE(c.script.empty()) << p.doc << " has no blocks";
    std::string where = p.doc + ":" + std::to_string(c.line);
    demo::script_session session(demo::DOC_W, demo::DOC_H);
    demo::run_result r = demo::run_script_text(session, c.script, c.tour);
    ASSERT_TRUE(r.ok) << where << ": " << r.error;
    EXPECT_EQ(demo::judge_findings(c, r.findings), "") << where;
    if (c.picture.empty()) return;

    int w = 0, h = 0, n = 0;
    std::string path = std::string(TESMOR_DOCS_DIR) + "/" + c.picture;
    unsigned char *img = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(img, nullptr) << where << ": cannot read " << c.picture << " (./run pictures paints it)";
    const hostsim::screen &s = session.screen();
    EXPECT_EQ(w, s.w()) << where;
    EXPECT_EQ(h, s.h()) << where;
    int differ = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < std::min(h, s.h()); y++)
        for (int x = 0; x < std::min(w, s.w()); x++) {
            const unsigned char *px = img + ((size_t)y * w + x) * 3;
            if (s.pixel(x, y) != hostsim::rgb(px[0], px[1], px[2])) {
                if (!differ++) first_x = x, first_y = y;
            }
        }
    stbi_image_free(img);
    EXPECT_EQ(differ, 0) << where << ": " << c.picture << " differs from what its block paints, first at (" << first_x
                         << ", " << first_y << "); ./run pictures paints it anew";
}

static std::string case_name(const ::testing::TestParamInfo<doc_param> &info)
{
    std::string doc = info.param.doc.substr(0, info.param.doc.find('.'));
    std::string what = info.param.c.rule.empty() ? "block" : info.param.c.wrong ? "wrong" : "right";
    return doc + "_line" + std::to_string(info.param.c.line) + "_" + what;
}

INSTANTIATE_TEST_SUITE_P(guide, doc_block, ::testing::ValuesIn(cases_of("guide.md")), case_name);
INSTANTIATE_TEST_SUITE_P(checks, doc_block, ::testing::ValuesIn(cases_of("checks.md")), case_name);

// Every rule of the checks has its wrong and right lines, so none goes untested.
TEST(checks_doc, EveryRuleHasAWrongAndARightLine)
{
    std::string text = read_doc("checks.md");
    std::vector<demo::doc_case> cases;
    std::string error;
    ASSERT_TRUE(demo::doc_cases(text, cases, error)) << error;
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) {
        if (l.rfind("## ", 0) != 0) continue;
        std::string id = l.substr(3);
        int wrong = 0, right = 0;
        for (const demo::doc_case &c : cases)
            if (c.rule == id) (c.wrong ? wrong : right)++;
        EXPECT_EQ(wrong, 1) << id;
        EXPECT_EQ(right, 1) << id;
    }
}

// The export reference gives every export, in a row of its own, the form the
// table of exports in tesmor.h says and as many arguments, the ignored ones
// where the table has them: "| `name` | form |
// a, b, ... |", where "-" or "–" is an argument a direct export ignores,
// "var ×6" six of a kind, and "any" four that are all ignored.
TEST(exports_doc, EveryExportHasTheTablesFormAndArgumentPlaces)
{
    struct entry {
        const char *name;
        bool stream;
        std::string args;
        int rows;
    };
#define DIRECT false
#define STREAM true
#define ENTRY_(name, form, args) {#name, form, args, 0},
    entry table[] = {TESMOR_EXPORT_ARGS(ENTRY_)};
#undef ENTRY_
#undef DIRECT
#undef STREAM
    std::istringstream lines(read_doc("exports.md"));
    for (std::string l; std::getline(lines, l);) {
        std::vector<std::string> cells;
        for (size_t at = 1, bar; l.rfind("| `", 0) == 0 && (bar = l.find(" |", at)) != std::string::npos; at = bar + 2)
            cells.push_back(l.substr(at + 1, bar - at - 1));
        if (cells.size() < 3 || (cells[1] != "direct" && cells[1] != "stream")) continue;
        // The names: "`a`" or "`a` and `b`".
        for (size_t q = 0, end; (q = cells[0].find('`', q)) != std::string::npos; q = end + 1) {
            end = cells[0].find('`', q + 1);
            std::string name = cells[0].substr(q + 1, end - q - 1);
            entry *e = nullptr;
            for (entry &t : table)
                if (name == t.name) e = &t;
            if (!e) {
                ADD_FAILURE() << name << " is no export";
                continue;
            }
            e->rows++;
            EXPECT_EQ(cells[1], e->stream ? "stream" : "direct") << name;
            // One letter an argument, "-" where the export ignores one.
            std::string letters;
            std::istringstream args(cells[2]);
            for (std::string a; std::getline(args, a, ',');) {
                a.erase(0, a.find_first_not_of(' '));
                int many = 1;
                if (size_t x = a.find(" \u00d7"); x != std::string::npos) many = std::stoi(a.substr(x + 3));
                bool ignored = a == "-" || a == "\u2013";
                if (a == "any") many = 4, ignored = true;
                letters.append((size_t)many, ignored ? '-' : '?');
            }
            std::string said = e->args;
            for (char &c : said)
                if (c != '-') c = '?';
            // A direct row may leave out the ignored arguments after the last it names.
            if (!e->stream && letters.size() < 4) {
                said.erase(said.find_last_not_of('-') + 1);
                letters.erase(letters.find_last_not_of('-') + 1);
            }
            EXPECT_EQ(letters, said) << name << ": " << cells[2] << " against \"" << e->args << "\"";
        }
    }
    for (const entry &t : table) EXPECT_EQ(t.rows, 1) << t.name << " has " << t.rows << " rows in docs/exports.md";
}

// ---- the header's example --------------------------------------------------------------------

// The header's example of a host's lookup table, built with the warnings a
// careful host turns on, finds every export; and it stands in the header
// word for word as it is built here.
#define LOOKUP(name, form) fn_##name = (tesmor_export)(void (*)(void))GetProcAddress(dll, TESMOR_NAME(name));
#define TEXT_OF(...) #__VA_ARGS__  // as written: nothing in it expanded

static std::string words_of(const std::string &text)
{
    std::string out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        if (w != "*" && w != "\\") out += (out.empty() ? "" : " ") + w;
    return out;
}

TEST(header, ItsLookupExampleBuildsAndFindsEveryExport)
{
    std::string header = read_doc("../include/tesmor.h.in");
    size_t at = header.find("#define LOOKUP"), end = header.find("TESMOR_EXPORTS(LOOKUP)", at);
    ASSERT_TRUE(at != std::string::npos && end != std::string::npos) << "tesmor.h.in: the example is not where it was";
    EXPECT_EQ(words_of(header.substr(at, end - at)),
              words_of("#define LOOKUP(name, form) " TEXT_OF(fn_##name = (tesmor_export)(void (*)(void))GetProcAddress(dll, TESMOR_NAME(name));)));

    hostsim::host h(hostsim::host::paint::direct);
    HMODULE dll = h.module();
#define DECLARE(name, form) tesmor_export fn_##name = nullptr;
    TESMOR_EXPORTS(DECLARE)
#undef DECLARE
    TESMOR_EXPORTS(LOOKUP)
#define FOUND(name, form) EXPECT_NE(fn_##name, nullptr) << #name;
    TESMOR_EXPORTS(FOUND)
#undef FOUND
}
#undef LOOKUP
#undef TEXT_OF

// ---- the README's examples --------------------------------------------------------------------

// What stands between `start` and the next `end` after it, or "".
static std::string between(const std::string &text, const std::string &start, const std::string &end)
{
    size_t a = text.find(start);
    if (a == std::string::npos) return "";
    a += start.size();
    size_t b = text.find(end, a);
    return b == std::string::npos ? "" : text.substr(a, b - a);
}

static std::string trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// The first script the README shows runs as it says, with nothing for the
// checks to find, and its clicks click its button.
TEST(readme, ItsFirstScriptRunsAndItsButtonIsClicked)
{
    std::string readme = read_doc("../README.md");
    std::string script = between(readme, "cat > hello.txt <<'EOF'\n", "\nEOF\n");
    std::string clicks = between(readme, "printf '", "' > clicks.txt");
    ASSERT_FALSE(script.empty() || clicks.empty()) << "README.md: the script or its clicks are not where they were";
    std::string lines;  // printf's \n, as the shell hands it on
    for (size_t k = 0; k < clicks.size(); k++) lines += clicks.compare(k, 2, "\\n") ? clicks[k] : (k++, '\n');
    std::vector<demo::tour_frame> tour;
    std::string error;
    ASSERT_TRUE(demo::parse_tour(lines, tour, error)) << error;
    demo::script_session session(demo::DOC_W, demo::DOC_H);
    std::vector<std::string> printed;
    demo::run_result r = demo::run_script_text(session, script, tour, [&](const std::string &l) { printed.push_back(l); });
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.findings.empty()) << r.findings[0];
    bool clicked = false;
    for (const std::string &l : printed) clicked |= l.find("z_mado_button: stat 10") != std::string::npos;
    EXPECT_TRUE(clicked) << "the press at the OK button did not click it";
}

// The finding the README shows is the line the library writes for it.
TEST(readme, TheFindingItShowsIsTheLibrarysOwn)
{
    std::string line = "tesmor: frame 3, call 5: " + between(read_doc("../README.md"), "tesmor: frame 3, call 5: ", "\n");
    ASSERT_GT(line.size(), 30u) << "README.md: the finding is not where it was";
    const char *script = "array items[256], xs[16], ys[16], folded[16], hot[16], drags[32]\n"
                         "n = 0\n"
                         "loop\n"
                         "    n = n + 1\n"
                         "    z_aDDbT(items, xs, ys, folded, hot, drags)\n"
                         "    z_sentakukuro(screen)\n"
                         "    z_mado(\"One\", 1, 100, 40, 10, 10, 0)\n"
                         "    if n < 3 then z_mado(\"Two\", 2, 100, 40, 150, 10, 0)\n"
                         "    if n == 3 then z_mado_mes(\"x\", 1, 0, 0)\n"
                         "    z_mado_boxf(2, 0, 0, 5, 5)\n"
                         "    z_sentaku(screen)\n"
                         "end loop\n";
    std::vector<demo::tour_frame> tour;
    std::string error;
    ASSERT_TRUE(demo::parse_tour("300 150 up 3", tour, error)) << error;
    demo::script_session session(demo::DOC_W, demo::DOC_H);
    demo::run_result r = demo::run_script_text(session, script, tour);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.findings.size(), 1u);
    EXPECT_EQ(trimmed(r.findings[0]), line);
}

// ---- the runner ------------------------------------------------------------------------------

struct run_case {
    const char *what;
    const char *script;
    const char *tour;
    const char *error;  // the start of the error, "line N: ...", or "" for a script that runs
    const char *print;  // a line the run prints, or ""
};

static void PrintTo(const run_case &c, std::ostream *out) { *out << c.what; }

class runner : public ::testing::TestWithParam<run_case> {};

TEST_P(runner, RunsOrSaysWhereItCannot)
{
    const run_case &c = GetParam();
    std::vector<demo::tour_frame> tour;
    std::string tour_error;
    ASSERT_TRUE(demo::parse_tour(c.tour, tour, tour_error)) << tour_error;
    demo::script_session session(64, 48);
    std::vector<std::string> printed;
    demo::run_result r =
        demo::run_script_text(session, c.script, tour, [&](const std::string &l) { printed.push_back(l); });
    if (*c.error) {
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error.substr(0, strlen(c.error)), c.error) << c.what << ": " << r.error;
    } else {
        EXPECT_TRUE(r.ok) << c.what << ": " << r.error;
    }
    if (*c.print) {
        bool found = false;
        for (const std::string &l : printed) found |= l.find(c.print) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": nothing printed holds \"" << c.print << "\"";
    }
}

#define FRAME                                                                                           \
    "array items[256], xs[16], ys[16], folded[16], hot[16], drags[32]\n"                               \
    "loop\n z_mouse(mouse_x, mouse_y, 64, 48)\n z_bl_bt(buttons, held)\n"                             \
    " z_aDDbT(items, xs, ys, folded, hot, drags)\n z_sentakukuro(screen)\n"
#define END_FRAME " z_sentaku(screen)\n show the screen\nend loop\n"

static const run_case run_cases[] = {
        // Statuses and findings are printed, with the frame and the line.
        run_case{"a click's status", FRAME " z_mado(\"w\", 0, 50, 20, 0, 0, 0)\n z_mado_button(\"b\", 0, 0, 0, 0, 0, 0, 0)\n"
                 " if stat == 10 then clicked = 1\n" END_FRAME "if clicked == 1 then z_mado(\"no\", 99, 0, 0, 0, 0, 0)\n",
                 "20 45 up, 20 45 press", "", "frame 2, line 8: z_mado_button: stat 10"},
        run_case{"a toggle in window 3 reports 3 while it is not clicked",
                 FRAME " z_mado(\"w\", 3, 50, 20, 0, 0, 0)\n z_mado_button_o(\"t\", 3, 0, 0, 0, 0, 0, 0, 1)\n" END_FRAME,
                 "60 40 up", "", "line 8: z_mado_button_o: stat 3"},
        run_case{"a finding", "z_mado(\"w\", 0, 50, 20, 0, 0, 0)\n", "", "", "before-first-frame"},
        run_case{"arrays, elements and sums", "array a[4]\na[3] = 2 * 3 - -1\nb = a[3] + 1\nif b == 8 then c = 1\n"
                 "if c != 1 then\n z_mado(\"not reached\", 0, 1, 1, 1, 1, 0)\nend if\n", "", "", ""},
        run_case{"arrays as the direct exports take them", "array r[1], f[16]\nfunc1(r, 5)\nif r[0] != -150 then x = y\n"
                 "f[2] = 1\nz_bl_mia(f)\n", "", "", ""},
        run_case{"the current screen", "set the current screen to 9\nz_boxf(0, 0, 1, 1)\n", "", "", "no-screen"},
        run_case{"the loop runs once a frame", "n = 0\nloop\n n = n + 1\nend loop\nif n != 3 then x = y\n",
                 "1 1 up 2, 1 1 held", "", ""},
        run_case{"statements on one line, a comment", "a = 1; b = a + 1   # a = 9\nif b != 2 then x = y\n", "", "", ""},
        // What the runner cannot run, with its line.
        run_case{"no such export", "\nz_nothing(1)\n", "", "line 2: tesmor has no export z_nothing", ""},
        run_case{"too few arguments", "array a[1]\nz_boxf(1, 2, 3)\n", "", "line 2: z_boxf fetched 3 arguments", ""},
        run_case{"an argument of the wrong kind", "z_mes(1, 2, 3)\n", "", "line 1: z_mes fetched 2 arguments, and then one the script did not give", ""},
        run_case{"too many arguments", "z_boxf(1, 2, 3, 4, 5)\n", "", "line 1: z_boxf fetched 4 arguments", ""},
        run_case{"a screen for a stream export", "z_boxf(screen, 2, 3, 4)\n", "", "line 1: z_boxf paints on the current", ""},
        run_case{"five arguments for a direct export", "z_color(screen, 1, 2, 3, 4)\n", "", "line 1: z_color takes at most 4", ""},
        run_case{"a number for a screen", "z_kuroiro(5)\n", "", "line 1: z_kuroiro's argument 1 is a screen", ""},
        run_case{"a number for a variable", "func1(1234, 5)\n", "", "line 1: func1's argument 1 is a variable", ""},
        run_case{"a number for a text", "func2(1, 2, 0)\n", "", "line 1: func2's argument 1 is a text", ""},
        run_case{"an array too small for the frame begin", "array i[10], x[16]\nz_aDDbT(i, x, x, x, x, x)\n", "",
                 "line 2: z_aDDbT's argument 1 needs an array of at least 256 elements; i has 10", ""},
        run_case{"an array too small for a title", "array b[4]\nfunc3(screen, 0, 0, b)\n", "",
                 "line 2: func3's argument 4 needs an array of at least 65", ""},
        run_case{"an unknown name", "a = b\n", "", "line 1: unknown name b", ""},
        run_case{"outside an array", "array a[2]\na[2] = 1\n", "", "line 2: a[2] is outside the array", ""},
        run_case{"a negative index", "array a[2]\nx = a[0 - 1]\n", "", "line 2: a[-1] is outside the array", ""},
        run_case{"a whole array in a sum", "array a[2]\nx = a + 1\n", "", "line 2: a is an array", ""},
        run_case{"a text in a sum", "x = \"a\" + 1\n", "", "line 1: a text is only", ""},
        run_case{"a text without its end", "z_mes(\"hello, 1, 2)\n", "", "line 1: a text without its closing quote", ""},
        run_case{"a stray character", "x = 1 $ 2\n", "", "line 1: unexpected '$'", ""},
        run_case{"a number too large", "x = 99999999999\n", "", "line 1: not a number", ""},
        run_case{"a missing bracket", "array a[2]\nx = a[1\n", "", "line 2: expected ']'", ""},
        run_case{"a loop without its end", "x = 1\nloop\nx = 2\n", "", "line 2: \"loop\" without its \"end loop\"", ""},
        run_case{"an end without its loop", "end loop\n", "", "line 1: \"end loop\" without its \"loop\"", ""},
        run_case{"an if without its end", "if 1 then\nx = 1\n", "", "line 1: \"if ... then\" without its \"end if\"", ""},
        run_case{"an if without then", "if 1 == 1 x = 2\n", "", "line 1: expected \"then\"", ""},
        run_case{"a loop in a loop", "loop\nloop\nend loop\nend loop\n", "", "line 2: a loop inside a loop", ""},
        run_case{"the host's variables", "held = 1\n", "", "line 1: held is the host's", ""},
        run_case{"an array too large", "array a[70000]\n", "", "line 1: an array's size", ""},
        run_case{"show without the screen", "show the\n", "", "line 1: expected \"screen\"", ""},
        run_case{"an expression too deep", "x = ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))\n",
                 "", "line 1: an expression nested too deep", ""},
};

INSTANTIATE_TEST_SUITE_P(cases, runner, ::testing::ValuesIn(run_cases),
                         [](const ::testing::TestParamInfo<run_case> &p) { return "case" + std::to_string(p.index); });

TEST(tour, BadLinesAreNamed)
{
    for (const char *bad : {"1 2", "1 2 jump", "a 2 up", "1 2 up 0", "1 2 up shot"}) {
        std::vector<demo::tour_frame> frames;
        std::string error;
        EXPECT_FALSE(demo::parse_tour(std::string("1 1 up\n") + bad, frames, error)) << bad;
        EXPECT_EQ(error.substr(0, 7), "line 2:") << bad;
    }
    std::vector<demo::tour_frame> frames;
    std::string error;
    ASSERT_TRUE(demo::parse_tour("5 6 click 2 shot a, 7 8 press", frames, error)) << error;
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_TRUE(frames[0].press && !frames[0].held);
    EXPECT_TRUE(!frames[1].press && !frames[1].held && frames[1].shot == "a");
    EXPECT_TRUE(frames[2].press && frames[2].held && frames[2].x == 7);
}
