// The docs run: every code block of the guide paints the picture under it,
// pixel for pixel, and gives the findings it names; every wrong line of the
// checks gives its rule's ID once and the right line gives nothing; the
// export reference gives each export as the table of exports does, and each
// part where its box function and the library's hit test put it; the host
// page quotes the example host as it is; the README's script and finding are
// what the library runs and writes. Then the
// runner itself: what it makes of the calls, and of script input it cannot
// run.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "boxes.h"
#include "docs.h"
#include "editor/panels.h"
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

// ---- where each part lies --------------------------------------------------------------------

// The reference's table of parts, "| part | `box(...)` | its pixels | the
// pointer counts on |", holds in two ways. Its box column, evaluated with the
// box functions the painters and hit tests take their numbers from, gives the
// pixels its third column says. Its fourth column is where the library takes
// the pointer: the pointer on each of the zone's edges counts, one pixel
// beyond it does not.
namespace part_table {

struct value {
    bool is_box = false;
    int64_t n = 0;
    box b{};
};
using vars = std::map<std::string, int64_t>;

// A sum of terms, "64 m + 1", "X + W − 11", "-1", each term a number, a
// name, a number times a name, or a box function's call.
struct parser {
    parser(std::string text, const vars &names) : s(std::move(text)), v(names) {}
    std::string s;
    const vars &v;
    size_t at = 0;
    std::string error;

    void space()
    {
        while (at < s.size() && s[at] == ' ') at++;
    }
    bool eat(const std::string &t)
    {
        space();
        if (s.compare(at, t.size(), t) != 0) return false;
        at += t.size();
        return true;
    }
    bool minus() { return eat("-") || eat("\u2212"); }
    std::string name()
    {
        space();
        size_t b = at;
        while (at < s.size() && (isalnum((unsigned char)s[at]) || s[at] == '_')) at++;
        return s.substr(b, at - b);
    }
    value call(const std::string &fn)
    {
        std::vector<value> a;
        do a.push_back(sum());
        while (eat(","));
        if (!eat(")")) error = "expected ) after " + fn;
        auto n = [&](size_t k) { return k < a.size() && !a[k].is_box ? (int32_t)a[k].n : (error = fn + ": argument", 0); };
        auto bx = [&](size_t k) { return k < a.size() && a[k].is_box ? a[k].b : (error = fn + ": a box", box{}); };
        value r;
        r.is_box = true;
        if (fn == "body_box") r.b = body_box(n(0), n(1), n(2), n(3));
        else if (fn == "client_box") r.b = client_box(n(0), n(1), n(2), n(3));
        else if (fn == "title_bar_box") r.b = title_bar_box(n(0), n(1), n(2));
        else if (fn == "fold_button_box") r.b = fold_button_box(n(0), n(1), n(2));
        else if (fn == "face_box") r.b = face_box(n(0), n(1), n(2), n(3), n(4), n(5));
        else if (fn == "menu_cell_box") r.b = menu_cell_box(n(0), n(1), n(2));
        else if (fn == "menu_list_box") r.b = menu_list_box(bx(0), n(1));
        else if (fn == "menu_item_box") r.b = menu_item_box(bx(0), n(1));
        else if (fn == "tab_box") r.b = tab_box(n(0));
        else if (fn == "pad_box") r.b = pad_box(n(0), n(1));
        else error = "no box function " + fn;
        return r;
    }
    value term()
    {
        space();
        int64_t k = 1;
        bool number = false;
        if (at < s.size() && isdigit((unsigned char)s[at])) {
            size_t b = at;
            while (at < s.size() && isdigit((unsigned char)s[at])) at++;
            k = std::stoll(s.substr(b, at - b));
            number = true;
        }
        std::string id = name();
        if (id.empty()) {
            if (!number) error = "expected a term at \"" + s.substr(at) + "\"";
            return {false, k, {}};
        }
        if (eat("(")) return call(id);
        if (!v.count(id)) error = "unknown name " + id;
        return {false, k * (v.count(id) ? v.at(id) : 0), {}};
    }
    value sum()
    {
        int sign = minus() ? -1 : 1;
        value r = term();
        r.n *= sign;
        for (;;) {
            if (eat("+")) sign = 1;
            else if (minus()) sign = -1;
            else return r;
            r.n += sign * term().n;
        }
    }
    // "(a, b)–(c, d)", with "client" before it for the client origin's
    // coordinates; false when the text holds no such box.
    bool corners(box &b, bool &client)
    {
        client = eat("client");
        if (!eat("(")) return false;
        int64_t x1 = sum().n;
        if (!eat(",")) return false;
        int64_t y1 = sum().n;
        if (!eat(")") || !eat("\u2013(")) return false;
        int64_t x2 = sum().n;
        if (!eat(",")) return false;
        int64_t y2 = sum().n;
        if (!eat(")")) return false;
        b = {(int32_t)x1, (int32_t)y1, (int32_t)x2, (int32_t)y2};
        return error.empty();
    }
};

// Every window of the table at one place: z_mado's x = 40, y = 60 puts its
// frame at (43, 81).
struct world {
    hostsim::host h;
    hostsim::screen &s = h.make_screen(1, 400, 300);
    hostsim::script_array items{1024}, xs{64}, ys{64}, folded{64}, hot{64}, drags{128};
    hostsim::script_array fold_in{64}, hot_in{64}, mode{4}, dx{4}, dy{4};
    static constexpr int SLOT = 2;
    const vars v = {{"X", 43}, {"Y", 81}, {"W", 100}, {"H", 50}, {"x", 10}, {"y", 5},
                    {"w", 30}, {"h", 12}, {"m", 1}, {"n", 3}, {"j", 1}, {"k", 2}};
    bool list_open = false;

    world() { h.cur_screen = 1; }
    void frame_begin() { h.stream("z_aDDbT", {items, xs, ys, folded, hot, drags}); }
    void input(int x, int y, bool press = false, bool held = false)
    {
        h.call("z_mouse", x, y, s.w(), s.h());
        h.call("z_bl_bt", press ? 512 : 0, held ? 1 : 0);
        frame_begin();
    }
    void window(int slot, int w, int h_) { h.stream("z_mado", {"", slot, w, h_, 40, 60, 0}); }
    void fold(int f) { fold_in[SLOT] = f, h.call("z_bl_mia", fold_in.var()); }
    void menu()
    {
        h.stream("z_bUt", {"", (int)v.at("m"), (int)v.at("n")});
        for (int j = 0; j < v.at("n"); j++) h.stream("z_a_bUt", {"", (int)v.at("m"), j});
    }
    bool window_hot(int x, int y)
    {
        input(x, y);
        window(SLOT, 100, 50);
        frame_begin();
        return hot[SLOT] == 1;
    }
};

// Whether the part takes the pointer at (x, y).
using probe = std::function<bool(world &, int, int)>;
static const std::map<std::string, probe> probes = {
    {"window body", [](world &t, int x, int y) { t.fold(0); return t.window_hot(x, y); }},
    {"folded window", [](world &t, int x, int y) { t.fold(1); return t.window_hot(x, y); }},
    // A press with the button held grabs the window; the release drops it
    // where it was, as no outline moved.
    {"title bar", [](world &t, int x, int y) {
         t.fold(0);
         t.input(x, y, true, true);
         t.window(world::SLOT, 100, 50);
         t.frame_begin();
         bool grabbed = t.drags[2 * world::SLOT] == 1;
         t.input(0, 0);
         t.h.call("z_sentakukuro", &t.s.ctx);
         t.window(world::SLOT, 100, 50);
         return grabbed;
     }},
    {"fold button", [](world &t, int x, int y) {
         t.fold(0);
         t.input(x, y, true);
         t.window(world::SLOT, 100, 50);
         t.frame_begin();
         return t.folded[world::SLOT] == 1;
     }},
    {"window button", [](world &t, int x, int y) {
         t.fold(0);
         t.input(x, y, true);
         t.window(world::SLOT, 100, 50);
         t.hot_in[world::SLOT] = 1, t.h.call("z_bl_mib", t.hot_in.var());
         return t.h.stream("z_mado_button", {"", world::SLOT, 10, 5, 30, 12, 0, 0}) == -10;
     }},
    {"menu title m", [](world &t, int x, int y) {
         t.input(x, y);
         t.s.clear(0);
         t.h.stream("z_bUt", {"", 1, 3});
         return t.s.pixel(75, 0) == hostsim::rgb(255, 255, 255);  // title 1's top edge, lit
     }},
    {"item j of menu m", [](world &t, int x, int y) {
         if (!t.list_open) t.input(90, 8, true), t.menu(), t.list_open = true;
         t.input(x, y);
         t.menu();
         t.frame_begin();
         return t.items[1 * 16 + 1] == 1;
     }},
    {"mode tab k", [](world &t, int x, int y) {
         t.input(x, y, true);
         t.window(4, 250, 50);
         t.mode[0] = 1;
         t.h.stream("z_mdbt01", {t.mode});
         return t.mode[0] == 2;
     }},
    // From a press at the pad's middle, the pointer held at (x, y): the pad
    // counts the travel only with the pointer on it.
    {"drag pad", [](world &t, int x, int y) {
         t.window(5, 319, 320);
         t.input(43 + 163, 81 + 179, true, true);
         t.h.stream("z_mdbt05", {t.dx, t.dy});
         t.input(x, y, false, true);
         t.h.stream("z_mdbt05", {t.dx, t.dy});
         return t.dx[0] != 0 || t.dy[0] != 0;
     }},
};

}  // namespace part_table

TEST(exports_doc, EveryPartLiesAndTakesThePointerWhereItsRowSays)
{
    using namespace part_table;
    std::string text = read_doc("exports.md");
    size_t at = text.find("| part | box | its pixels | the pointer counts on |");
    ASSERT_NE(at, std::string::npos) << "exports.md: the table of parts is not where it was";
    std::istringstream lines(text.substr(at));
    std::string l;
    std::getline(lines, l), std::getline(lines, l);  // the head and its rule
    world t;
    std::set<std::string> rows;
    while (std::getline(lines, l) && l.rfind("| ", 0) == 0) {
        std::vector<std::string> cells;
        for (size_t a = 2, bar; (bar = l.find(" |", a)) != std::string::npos; a = bar + 3) cells.push_back(l.substr(a, bar - a));
        ASSERT_EQ(cells.size(), 4u) << l;
        const std::string &part = cells[0];
        rows.insert(part);
        ASSERT_TRUE(cells[1].size() > 2 && cells[1].front() == '`' && cells[1].back() == '`') << part;
        parser fn{cells[1].substr(1, cells[1].size() - 2), t.v};
        value made = fn.sum();
        ASSERT_TRUE(fn.error.empty() && made.is_box) << part << ": " << fn.error;
        parser pixels{cells[2], t.v};
        box said;
        bool client;
        ASSERT_TRUE(pixels.corners(said, client)) << part << ": " << cells[2] << " " << pixels.error;
        EXPECT_TRUE(said.x1 == made.b.x1 && said.y1 == made.b.y1 && said.x2 == made.b.x2 && said.y2 == made.b.y2)
            << part << ": " << cells[1] << " is (" << made.b.x1 << ", " << made.b.y1 << ")-(" << made.b.x2 << ", "
            << made.b.y2 << "), the row says (" << said.x1 << ", " << said.y1 << ")-(" << said.x2 << ", " << said.y2
            << ")";

        // The zone: "–" for none, "the same pixels", or its own corners.
        box zone = said;
        bool zone_client = client;
        if (cells[3] == "\u2013") {
            EXPECT_EQ(probes.count(part), 0u) << part << " takes the pointer, and its row says it does not";
            continue;
        }
        parser z{cells[3], t.v};
        if (cells[3].rfind("the same pixels", 0) != 0) {
            ASSERT_TRUE(z.corners(zone, zone_client)) << part << ": " << cells[3] << " " << z.error;
        }
        if (zone_client) {
            int cx = (int)(t.v.at("X") + 4), cy = (int)(t.v.at("Y") + 19);
            zone = {zone.x1 + cx, zone.y1 + cy, zone.x2 + cx, zone.y2 + cy};
        }
        auto p = probes.find(part);
        ASSERT_NE(p, probes.end()) << part << ": no probe for this part";
        int mx = (zone.x1 + zone.x2) / 2, my = (zone.y1 + zone.y2) / 2;
        struct {
            int x, y;
            bool in;
        } edges[] = {
            {zone.x1, my, true}, {zone.x1 - 1, my, false}, {zone.x2, my, true}, {zone.x2 + 1, my, false},
            {mx, zone.y1, true}, {mx, zone.y1 - 1, false}, {mx, zone.y2, true}, {mx, zone.y2 + 1, false},
        };
        for (auto &e : edges) EXPECT_EQ(p->second(t, e.x, e.y), e.in) << part << " with the pointer at " << e.x << ", " << e.y;
    }
    for (auto &p : probes) EXPECT_EQ(rows.count(p.first), 1u) << p.first << " has no row in the table of parts";
}

// ---- the host page's quotes --------------------------------------------------------------------

// Every block of C the host page shows stands in the example host as it is
// shown, line for line.
TEST(host_doc, ItsBlocksOfCAreTheExampleHostsOwn)
{
    std::string page = read_doc("host.md"), example = read_doc("../examples/host.c");
    ASSERT_FALSE(example.empty()) << "examples/host.c cannot be read";
    int blocks = 0;
    for (size_t at = 0; (at = page.find("```c\n", at)) != std::string::npos; blocks++) {
        at += 5;
        size_t end = page.find("```\n", at);
        ASSERT_NE(end, std::string::npos) << "host.md: a block of C without its end";
        std::string block = page.substr(at, end - at);
        EXPECT_NE(example.find(block), std::string::npos) << "host.md quotes what examples/host.c does not hold:\n" << block;
        at = end + 4;
    }
    EXPECT_GE(blocks, 5) << "host.md quotes the example host in fewer blocks than it did";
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
