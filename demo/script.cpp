// The script runner: parses the docs' pseudo-script and runs it through the
// stand-in host, one statement at a time, with the library's checks on.
#include "script.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

namespace demo {

// ---- tours ---------------------------------------------------------------------------------

tour_frame tour_line::frame(int f) const
{
    // Turns frame f of a tour line, counted from 0, into pointer and button state. For a press
    // line of 3 frames, press is true in frame 0 only, held in all three, and shot is set in frame
    // 2. A click line has press in frame 0 and never held: the button went down and came up within
    // one frame. The shot waits for the last frame so that it shows the state the line ends in.
    tour_frame t;
    t.x = x;
    t.y = y;
    t.press = (state == "press" || state == "click") && f == 0;
    t.held = state == "press" || state == "held";
    if (f == frames - 1) t.shot = shot;
    return t;
}

// Reads the text line by line, and each line as parts between commas, so a part counts the same as
// a line of its own. Returns false at the first bad part, with its line number in error; lines
// then keeps the parts read before it.
bool parse_tour_lines(const std::string &text, std::vector<tour_line> &lines, std::string &error)
{
    std::istringstream file(text);
    std::string whole;
    int line_no = 0;
    while (std::getline(file, whole)) {
        line_no++;
        // find gives npos when there is no '#', and substr then keeps the whole line. The comment
        // is cut off before the commas are looked at, so a comma inside it starts no new part.
        whole = whole.substr(0, whole.find('#'));
        if (!whole.empty() && whole.back() == '\r') whole.pop_back();
        std::istringstream parts(whole);
        for (std::string line; std::getline(parts, line, ',');) {
            std::istringstream words(line);
            std::string sx, sy, word;
            tour_line t;
            if (!(words >> sx)) continue;
            char *end = nullptr;
            long x = strtol(sx.c_str(), &end, 10);
            // bad is carried from field to field, and the tests are ordered so that nothing more
            // is read from words once it is set. *end is the first character strtol did not take,
            // so 12x is refused though it begins with a number.
            bool bad = *end != 0 || !(words >> sy);
            long y = bad ? 0 : strtol(sy.c_str(), &end, 10);
            bad = bad || *end != 0 || !(words >> t.state);
            while (!bad && words >> word) {
                if (word == "shot") {
                    bad = !(words >> t.shot);
                } else {
                    long count = strtol(word.c_str(), &end, 10);
                    bad = *end != 0 || count < 1 || count > 100000;
                    t.frames = (int)count;
                }
            }
            if (bad || (t.state != "up" && t.state != "press" && t.state != "held" && t.state != "click")) {
                error = "line " + std::to_string(line_no) +
                        ": not a tour line (X Y up|press|held|click [FRAMES] [shot NAME]): " + line;
                return false;
            }
            t.x = (int)x;
            t.y = (int)y;
            lines.push_back(t);
        }
    }
    return true;
}

bool parse_tour(const std::string &text, std::vector<tour_frame> &frames, std::string &error)
{
    std::vector<tour_line> lines;
    if (!parse_tour_lines(text, lines, error)) return false;
    for (const tour_line &t : lines)
        for (int f = 0; f < t.frames; f++) frames.push_back(t.frame(f));
    return true;
}

// ---- the program ---------------------------------------------------------------------------

struct expr {
    // One node of an expression tree. a is the operand of NEG, the subscript of INDEX and the left
    // side of BIN; b is used by BIN alone. Parentheses leave no node, since the tree's shape
    // already holds the grouping.
    enum kind { NUM, NAME, INDEX, STR, NOTHING, NEG, BIN } k = NUM;
    int32_t n = 0;
    std::string name;  // NAME, INDEX, STR's text, BIN's operator
    std::unique_ptr<expr> a, b;
};

struct node {
    enum kind { CALL, ASSIGN, ARRAYS, LOOP, IF, SHOW, SET_SCREEN, MIX_FORMS } k = CALL;
    int line = 0;
    std::string name;                             // CALL
    std::vector<std::unique_ptr<expr>> args;      // CALL
    std::unique_ptr<expr> target, value;          // ASSIGN; IF's condition and SET_SCREEN's id in value
    bool screen_for_record = false;               // MIX_FORMS: the screen as the call record, or the other way
    std::vector<std::pair<std::string, int>> arrays;  // ARRAYS
    std::vector<std::shared_ptr<node>> body;      // LOOP, IF
};

namespace {

// A list from tokenize ends with one END token. The parser steps over a token only after matching
// it as something else, so it can look at the current one without testing the length.
struct token {
    enum kind { NAME, NUM, STR, OP, END } k = END;
    std::string text;
    int32_t n = 0;
};

struct parse_error {
    std::string what;
};

std::vector<token> tokenize(const std::string &s)
{
    std::vector<token> out;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (isspace((unsigned char)c)) {
            i++;
        } else if (isalpha((unsigned char)c) || c == '_') {
            size_t j = i;
            while (j < s.size() && (isalnum((unsigned char)s[j]) || s[j] == '_')) j++;
            out.push_back({token::NAME, s.substr(i, j - i)});
            i = j;
        } else if (isdigit((unsigned char)c)) {
            // Takes letters along with digits, so that 12ab is one bad number and not 12 followed
            // by a name. Base 0 lets strtoll read the prefix: 0x1F is 31, and 010 is octal 8.
            size_t j = i;
            while (j < s.size() && isalnum((unsigned char)s[j])) j++;
            std::string digits = s.substr(i, j - i);
            char *end = nullptr;
            errno = 0;
            long long v = strtoll(digits.c_str(), &end, 0);
            // errno catches values too big for long long, and the last test those beyond 32 bits.
            // A number up to 0xFFFFFFFF keeps its bit pattern, so 0xFFFFFFFF becomes -1. There is
            // no sign here: -5 reaches the parser as an operator and a number.
            if (*end != 0 || errno != 0 || v > 0xFFFFFFFFll) throw parse_error{"not a number: " + digits};
            token t{token::NUM, digits};
            t.n = (int32_t)(uint32_t)v;
            out.push_back(t);
            i = j;
        } else if (c == '"') {
            size_t j = s.find('"', i + 1);
            if (j == std::string::npos) throw parse_error{"a text without its closing quote"};
            out.push_back({token::STR, s.substr(i + 1, j - i - 1)});
            i = j + 1;
        } else {
            static const char *const two[] = {"==", "!=", "<=", ">="};
            std::string op(1, c);
            for (const char *t : two)
                if (s.compare(i, 2, t) == 0) op = t;
            if (op.size() == 1 && !strchr("()[],+-*<>=", c)) throw parse_error{std::string("unexpected '") + c + "'"};
            out.push_back({token::OP, op});
            i += op.size();
        }
    }
    out.push_back({token::END, ""});
    return out;
}

// Splits a line at the ';' and '#' that stand outside texts.
std::vector<std::string> statements_of(const std::string &line)
{
    std::vector<std::string> out;
    std::string cur;
    bool in_text = false;
    for (char c : line) {
        // in_text flips at each quote, so a ';' inside a text does not split the statement. After
        // an unclosed quote the rest of the line stays in cur, and tokenize then reports it.
        if (c == '"') in_text = !in_text;
        if (!in_text && c == '#') break;
        if (!in_text && c == ';') {
            out.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    out.push_back(cur);
    return out;
}

// Recursive descent over one statement's tokens, with p as the next token to read. From loosest to
// tightest the calls go expression, sum, product, primary, so 2 + 3 * 4 groups as 2 + (3 * 4).
// Errors leave as parse_error, and parse_script adds the line number.
struct parser {
    std::vector<token> t;
    size_t p = 0;
    int depth = 0;

    const token &peek() const { return t[p]; }
    bool is_op(const char *op) const { return t[p].k == token::OP && t[p].text == op; }
    bool is_word(const char *w) const { return t[p].k == token::NAME && t[p].text == w; }
    void expect_op(const char *op)
    {
        if (!is_op(op)) throw parse_error{std::string("expected '") + op + "'" + at_token()};
        p++;
    }
    void expect_word(const char *w)
    {
        if (!is_word(w)) throw parse_error{std::string("expected \"") + w + "\"" + at_token()};
        p++;
    }
    std::string at_token() const { return t[p].k == token::END ? " at the end of the line" : " before '" + t[p].text + "'"; }

    std::unique_ptr<expr> primary()
    {
        // Parentheses, minus signs and subscripts all come back through here, so this one counter
        // bounds the recursion and with it the use of the stack. An error leaves depth raised,
        // which does not matter because the parser is dropped with the exception.
        if (++depth > 64) throw parse_error{"an expression nested too deep"};
        auto e = std::make_unique<expr>();
        const token &k = peek();
        if (k.k == token::NUM) {
            e->k = expr::NUM;
            e->n = k.n;
            p++;
        } else if (k.k == token::STR) {
            e->k = expr::STR;
            e->name = k.text;
            p++;
        } else if (is_op("-")) {
            p++;
            e->k = expr::NEG;
            e->a = primary();
        } else if (is_op("(")) {
            p++;
            e = expression();
            expect_op(")");
        } else if (k.k == token::NAME) {
            e->name = k.text;
            p++;
            if (e->name == "nothing") {
                e->k = expr::NOTHING;
            } else if (is_op("[")) {
                p++;
                e->k = expr::INDEX;
                e->a = expression();
                expect_op("]");
            } else {
                e->k = expr::NAME;
            }
        } else {
            throw parse_error{"expected a value" + at_token()};
        }
        depth--;
        return e;
    }
    std::unique_ptr<expr> binary(std::unique_ptr<expr> a, const std::string &op, std::unique_ptr<expr> b)
    {
        auto e = std::make_unique<expr>();
        e->k = expr::BIN;
        e->name = op;
        e->a = std::move(a);
        e->b = std::move(b);
        return e;
    }
    std::unique_ptr<expr> product()
    {
        auto e = primary();
        while (is_op("*")) {
            p++;
            e = binary(std::move(e), "*", primary());
        }
        return e;
    }
    std::unique_ptr<expr> sum()
    {
        auto e = product();
        while (is_op("+") || is_op("-")) {
            std::string op = t[p++].text;
            // The tree so far becomes the left side, so operators of equal rank group from the
            // left: 8 - 3 - 2 is (8 - 3) - 2, which is 3.
            e = binary(std::move(e), op, product());
        }
        return e;
    }
    std::unique_ptr<expr> expression()
    {
        auto e = sum();
        // At most one comparison is taken. In a < b < c the second < is left over, and the caller,
        // which expects something else there, refuses it.
        for (const char *op : {"==", "!=", "<=", ">=", "<", ">"})
            if (is_op(op)) {
                p++;
                return binary(std::move(e), op, sum());
            }
        return e;
    }
};

const std::set<std::string> &keywords()
{
    static const std::set<std::string> k = {"array", "loop", "end", "if", "then", "show", "set", "nothing"};
    return k;
}

// An open block: where its statements go, and the kind and line its end is checked against. body
// points into a node held by shared_ptr, or into the program itself, so it stays valid while the
// lists of nodes grow.
struct block {
    std::vector<std::shared_ptr<node>> *body;
    node::kind k;
    int line;
};

// One statement, its tokens from `ps.p` on, into `out`; an IF without a
// body on its line opens a block.
void statement(parser &ps, int line, std::vector<block> &blocks)
{
    auto add = [&](std::shared_ptr<node> n) {
        n->line = line;
        blocks.back().body->push_back(n);
        return n;
    };
    auto at_end = [&] {
        if (ps.peek().k != token::END) throw parse_error{"unexpected '" + ps.peek().text + "'"};
    };
    const token &first = ps.peek();
    if (first.k == token::END) return;
    if (first.k != token::NAME) throw parse_error{"a statement cannot begin with '" + first.text + "'"};
    auto n = std::make_shared<node>();
    if (ps.is_word("array")) {
        ps.p++;
        n->k = node::ARRAYS;
        do {
            if (ps.peek().k != token::NAME || keywords().count(ps.peek().text)) throw parse_error{"expected an array name" + ps.at_token()};
            std::string name = ps.t[ps.p++].text;
            ps.expect_op("[");
            // Numbers were read as 32-bit patterns, so 0xFFFFFFFF arrives here as -1 and fails the
            // lower test.
            if (ps.peek().k != token::NUM || ps.peek().n < 1 || ps.peek().n > 65536)
                throw parse_error{"an array's size is a number from 1 to 65536"};
            int size = ps.t[ps.p++].n;
            ps.expect_op("]");
            n->arrays.push_back({name, size});
        } while (ps.is_op(",") && ++ps.p);
        at_end();
        add(n);
    } else if (ps.is_word("loop")) {
        ps.p++;
        at_end();
        for (const block &b : blocks)
            if (b.k == node::LOOP) throw parse_error{"a loop inside a loop: a script has one frame loop"};
        n->k = node::LOOP;
        // The loop joins its parent first and only then becomes the innermost block. The other way
        // round, add would put the node into its own body.
        add(n);
        blocks.push_back({&n->body, node::LOOP, line});
    } else if (ps.is_word("end")) {
        ps.p++;
        node::kind k = ps.is_word("loop") ? node::LOOP : ps.is_word("if") ? node::IF : node::CALL;
        if (k == node::CALL) throw parse_error{"\"end\" is followed by \"loop\" or \"if\""};
        ps.p++;
        at_end();
        // The bottom block is the program itself, which no end may close, so at least two must be
        // open. The kinds must match as well, so that an "end if" cannot close a loop.
        if (blocks.size() < 2 || blocks.back().k != k)
            throw parse_error{std::string("\"end ") + (k == node::LOOP ? "loop" : "if") + "\" without its \"" +
                              (k == node::LOOP ? "loop" : "if ... then") + "\""};
        blocks.pop_back();
    } else if (ps.is_word("if")) {
        ps.p++;
        n->k = node::IF;
        n->value = ps.expression();
        ps.expect_word("then");
        add(n);
        if (ps.peek().k == token::END) {
            blocks.push_back({&n->body, node::IF, line});
        } else {
            // A block is opened for the rest of the line, the statement is parsed into it by
            // recursion, and the block is closed again here. If that statement opened a block
            // itself, as in "if a then loop", the innermost body is no longer this one and the
            // line is refused.
            blocks.push_back({&n->body, node::IF, line});
            statement(ps, line, blocks);
            if (blocks.back().body != &n->body) throw parse_error{"a block cannot open in a one-line if"};
            blocks.pop_back();
        }
    } else if (ps.is_word("show")) {
        ps.p++;
        ps.expect_word("the");
        ps.expect_word("screen");
        at_end();
        n->k = node::SHOW;
        add(n);
    } else if (ps.is_word("set")) {
        ps.p++;
        ps.expect_word("the");
        // The host's mistakes of form: "set the call record to screen" hands
        // the stream exports the screen record, "set the screen record to the
        // call record" hands the direct ones the arg_stream as their screen.
        if (ps.is_word("call") || (ps.is_word("screen") && ps.t[ps.p + 1].k == token::NAME && ps.t[ps.p + 1].text == "record")) {
            static const char *const screen_for_record[] = {"call", "record", "to", "screen", nullptr};
            static const char *const record_for_screen[] = {"screen", "record", "to", "the", "call", "record", nullptr};
            n->k = node::MIX_FORMS;
            n->screen_for_record = ps.is_word("call");
            for (const char *const *w = n->screen_for_record ? screen_for_record : record_for_screen; *w; w++)
                ps.expect_word(*w);
        } else {
            for (const char *w : {"current", "screen", "to"}) ps.expect_word(w);
            n->k = node::SET_SCREEN;
            n->value = ps.expression();
        }
        at_end();
        add(n);
    } else {
        std::string name = ps.t[ps.p].text;
        if (keywords().count(name)) throw parse_error{"unexpected \"" + name + "\""};
        if (ps.t[ps.p + 1].k == token::OP && ps.t[ps.p + 1].text == "(") {
            ps.p += 2;
            n->k = node::CALL;
            n->name = name;
            if (!ps.is_op(")")) {
                do n->args.push_back(ps.expression());
                while (ps.is_op(",") && ++ps.p);
            }
            ps.expect_op(")");
        } else {
            n->k = node::ASSIGN;
            n->target = ps.primary();
            if (n->target->k != expr::NAME && n->target->k != expr::INDEX)
                throw parse_error{"only a variable or an array element can be assigned"};
            for (const char *fixed : {"stat", "screen", "mouse_x", "mouse_y", "buttons", "held"})
                if (n->target->k == expr::NAME && n->target->name == fixed)
                    throw parse_error{std::string(fixed) + " is the host's: it cannot be assigned"};
            ps.expect_op("=");
            n->value = ps.expression();
        }
        at_end();
        add(n);
    }
}

}  // namespace

bool parse_script(const std::string &text, program &out, std::string &error)
{
    out.body.clear();
    // The bottom block collects the top-level statements. Its kind is CALL, which no end statement
    // can match, so it stays until the parse is over. The vector is the one thing carried from
    // statement to statement, which lets a block span lines.
    std::vector<block> blocks = {{&out.body, node::CALL, 0}};
    std::istringstream lines(text);
    std::string line;
    int line_no = 0;
    try {
        while (std::getline(lines, line)) {
            line_no++;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            for (const std::string &st : statements_of(line)) {
                parser ps;
                ps.t = tokenize(st);
                statement(ps, line_no, blocks);
            }
        }
    } catch (const parse_error &e) {
        error = "line " + std::to_string(line_no) + ": " + e.what;
        return false;
    }
    if (blocks.size() > 1) {
        error = "line " + std::to_string(blocks.back().line) + ": " +
                (blocks.back().k == node::LOOP ? "\"loop\" without its \"end loop\"" : "\"if ... then\" without its \"end if\"");
        return false;
    }
    return true;
}

// ---- running -------------------------------------------------------------------------------

namespace {

// Each export's form and argument letters, by name, from the table of exports.
struct export_row {
    bool stream;
    const char *args;
};
// The map is built once, on the first call. The table marks each export DIRECT or STREAM; the two
// words are defined as booleans just for this expansion and undefined again, so they do not reach
// the code below.
const std::map<std::string, export_row> &export_rows()
{
#define DIRECT false
#define STREAM true
#define TESMOR_SCRIPT_ROW_(name, form, args) {#name, {form, args}},
    static const std::map<std::string, export_row> rows = {TESMOR_EXPORT_ARGS(TESMOR_SCRIPT_ROW_)};
#undef TESMOR_SCRIPT_ROW_
#undef DIRECT
#undef STREAM
    return rows;
}

struct run_error {
    std::string what;
};

// What an argument of a call must be, where it is not a plain number: the
// library reads or writes through it, so a number there, or an array too
// small, would have it touch memory that is not the script's.
enum arg_kind { NUMBER, SCREEN, INTS, TEXT };
struct arg_need {
    arg_kind kind = NUMBER;
    int ints = 0;  // INTS: the elements the export reads or writes
};

// By the export's letters. A stream export's texts and numbers are held to
// their kinds by the fetch itself; its arrays and variables are not.
std::vector<arg_need> needs_of(const export_row &e)
{
    // The frame begin's arrays, in fetch order.
    static const int frame_arrays[] = {TESMOR_ITEM_STATE_BYTES / 4, TESMOR_WIN_ARRAY_BYTES / 4,
                                       TESMOR_WIN_ARRAY_BYTES / 4, TESMOR_WIN_ARRAY_BYTES / 4,
                                       TESMOR_WIN_ARRAY_BYTES / 4, TESMOR_DRAG_PAIR_BYTES / 4};
    std::vector<arg_need> out;
    size_t arrays = 0;
    for (const char *k = e.args; *k; k++) {
        arg_need n;
        // The first six A letters of an export take their sizes from frame_arrays in order, and
        // later ones the item array's size. The tests for A and m come before the one for a
        // stream, because those are checked in both forms, while a stream's other letters are left
        // to the fetch.
        if (*k == 'A') n = {INTS, arrays < 6 ? frame_arrays[arrays++] : TESMOR_ITEM_STATE_BYTES / 4};
        else if (*k == 'm') n = {INTS, 1};
        else if (e.stream) n = {};
        else if (*k == 'S') n = {SCREEN, 0};
        else if (*k == 'V') n = {INTS, TESMOR_WIN_SLOTS};  // a value a window
        else if (*k == 'P') n = {INTS, 1};
        else if (*k == 'B') n = {INTS, 260 / 4};
        else if (*k == 't') n = {TEXT, 0};
        out.push_back(n);
    }
    return out;
}

// The state of one run of a program. value and element evaluate expressions, call enters the host,
// and run walks the statements and calls itself for blocks. Errors travel as run_error up to
// script_session::run, which also fills the members by position up to in: a new member belongs
// after that one, or the initialiser there must change too.
struct machine {
    script_session &session;
    const run_hooks &hooks;
    run_result &result;
    std::function<void()> after_call;
    std::map<std::string, int32_t> ints;
    std::map<std::string, std::unique_ptr<hostsim::script_array>> arrays;
    int32_t stat = 0;
    tour_frame in;
    bool screen_as_record = false, record_as_screen = false;  // the host's mistakes of form

    hostsim::script_array *array_of(const std::string &name)
    {
        auto it = arrays.find(name);
        return it == arrays.end() ? nullptr : it->second.get();
    }
    int32_t &element(const expr &e)
    {
        hostsim::script_array *a = array_of(e.name);
        if (!a) throw run_error{e.name + " is not an array"};
        int32_t i = value(*e.a);
        if (i < 0 || (size_t)i >= a->size())
            throw run_error{e.name + "[" + std::to_string(i) + "] is outside the array, which has " +
                            std::to_string(a->size()) + " elements"};
        return (*a)[(size_t)i];
    }
    int32_t value(const expr &e)
    {
        switch (e.k) {
        case expr::NUM: return e.n;
        case expr::NEG: return (int32_t)(0u - (uint32_t)value(*e.a));
        case expr::INDEX: return element(e);
        case expr::STR: throw run_error{"a text is only an export's argument"};
        case expr::NOTHING: throw run_error{"nothing is only an export's argument"};
        case expr::BIN: {
            // Arithmetic is done unsigned, where overflow wraps round; in signed types it would be
            // undefined. So 2147483647 + 1 gives -2147483648. The ordering tests use the signed
            // copies, so -1 < 0 holds.
            uint32_t a = (uint32_t)value(*e.a), b = (uint32_t)value(*e.b);
            int32_t sa = (int32_t)a, sb = (int32_t)b;
            const std::string &op = e.name;
            if (op == "+") return (int32_t)(a + b);
            if (op == "-") return (int32_t)(a - b);
            if (op == "*") return (int32_t)(a * b);
            if (op == "==") return sa == sb;
            if (op == "!=") return sa != sb;
            if (op == "<") return sa < sb;
            if (op == ">") return sa > sb;
            if (op == "<=") return sa <= sb;
            return sa >= sb;
        }
        case expr::NAME: break;
        }
        const std::string &n = e.name;
        if (n == "stat") return stat;
        if (n == "mouse_x") return in.x;
        if (n == "mouse_y") return in.y;
        if (n == "buttons") return in.press ? 512 : 0;
        if (n == "held") return in.held ? 1 : 0;
        // Pointers pass through the script as 32-bit integers, so the code relies on addresses
        // that fit in 32 bits. After "set the screen record to the call record", the name yields
        // the call record's address instead.
        if (n == "screen")
            return record_as_screen ? (int32_t)(intptr_t)session.host().call_record()
                                    : (int32_t)(intptr_t)&session.screen().ctx;
        if (array_of(n)) throw run_error{n + " is an array: name one element, " + n + "[i]"};
        auto it = ints.find(n);
        if (it == ints.end()) throw run_error{"unknown name " + n};
        return it->second;
    }

    // An argument where the library reads or writes through it: a number
    // there (0 aside, for a missing one) or an array too small is refused.
    void check_arg(const node &c, size_t i, const arg_need &need)
    {
        const expr &e = *c.args[i];
        std::string which = c.name + "'s argument " + std::to_string(i + 1);
        // nothing and a literal 0 mean no argument and pass for any kind. Only a written 0 counts:
        // a variable that holds 0 is still refused where a screen, a text or an array is needed.
        if (e.k == expr::NOTHING || (e.k == expr::NUM && e.n == 0)) return;
        bool is_array = e.k == expr::NAME && array_of(e.name);
        switch (need.kind) {
        case NUMBER: return;
        case SCREEN:
            if (e.k != expr::NAME || e.name != "screen") throw run_error{which + " is a screen: pass screen, or 0 for none"};
            return;
        case TEXT:
            if (e.k != expr::STR) throw run_error{which + " is a text: pass one in quotes, or 0 for none"};
            return;
        case INTS:
            if (!is_array) throw run_error{which + " is a variable: pass an array, or nothing for none"};
            if (array_of(e.name)->size() < (size_t)need.ints)
                throw run_error{which + " needs an array of at least " + std::to_string(need.ints) + " elements; " + e.name +
                                " has " + std::to_string(array_of(e.name)->size())};
            return;
        }
    }

    // Takes one statement from the export's name to stat. The name and the kinds of the arguments
    // are checked against the table before the host is entered, so a call refused by these checks
    // has changed nothing. Each form then converts the arguments in its own way, and both end in
    // the same stat.
    void call(const node &c)
    {
        auto f = export_rows().find(c.name);
        if (f == export_rows().end()) throw run_error{"tesmor has no export " + c.name};
        const export_row &e_row = f->second;
        std::vector<arg_need> needs = needs_of(e_row);
        for (size_t i = 0; i < c.args.size() && i < needs.size(); i++) check_arg(c, i, needs[i]);
        hostsim::host &h = session.host();
        int32_t r;
        if (!e_row.stream) {
            if (c.args.size() > 4) throw run_error{c.name + " takes at most 4 arguments"};
            int32_t a[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < c.args.size(); i++) {
                const expr &e = *c.args[i];
                // Texts and arrays go in as addresses; the program tree and the machine own them,
                // and both outlive the call. An export with a V among its letters gets its arrays
                // as var(), any other as data(). Values the script leaves out stay 0.
                if (e.k == expr::STR)
                    a[i] = (int32_t)(intptr_t)e.name.c_str();
                else if (e.k == expr::NOTHING)
                    a[i] = 0;
                else if (e.k == expr::NAME && array_of(e.name))
                    a[i] = strchr(e_row.args, 'V') ? (int32_t)(intptr_t)array_of(e.name)->var()
                                                   : (int32_t)(intptr_t)array_of(e.name)->data();
                else
                    a[i] = value(e);
            }
            r = h.call(c.name.c_str(), a[0], a[1], a[2], a[3]);
        } else {
            std::vector<hostsim::arg> args;
            for (const auto &ep : c.args) {
                const expr &e = *ep;
                if (e.k == expr::STR)
                    args.emplace_back(e.name.c_str());
                else if (e.k == expr::NOTHING)
                    args.emplace_back(nullptr, 0);
                else if (e.k == expr::NAME && array_of(e.name))
                    args.emplace_back(*array_of(e.name));
                else if (e.k == expr::NAME && e.name == "screen")
                    throw run_error{c.name + " paints on the current screen: it takes no screen argument"};
                else
                    args.emplace_back(value(e));
            }
            size_t given = args.size();
            // In the mistaken form the export is called directly with the screen's record in place
            // of an argument record. No arguments are handed to the host for it, so the count
            // check below leaves this call out.
            if (screen_as_record) {
                r = h.call(c.name.c_str(), &session.screen().ctx);  // what the host would fetch from is no record
            } else {
                r = h.stream(c.name.c_str(), std::move(args));
            }
            // The check follows the call because it compares what the export really fetched. If
            // the script gave 3 arguments and the export fetched 2, the run stops here, before
            // stat is set; script_session::run still collects the findings.
            if (!screen_as_record && (h.bad_fetch() || (size_t)h.fetched() != given))
                throw run_error{c.name + " fetched " + std::to_string(h.fetched()) + " arguments" +
                                (h.bad_fetch() ? ", and then one the script did not give or gave of another kind" : "") +
                                "; the script gave " + std::to_string(given) + " (see docs/exports.md)"};
        }
        // stat is the export's return value with its sign turned, so a return of -1 reads as 1.
        // The subtraction is unsigned so that the lowest int32_t wraps and does not overflow.
        stat = (int32_t)(0u - (uint32_t)r);
        after_call();
        if (stat != 0 && hooks.print)
            hooks.print("frame " + std::to_string(result.frames) + ", line " + std::to_string(c.line) + ": " + c.name +
                        ": stat " + std::to_string(stat));
    }

    void run(const std::vector<std::shared_ptr<node>> &body, bool in_loop)
    {
        for (const auto &np : body) {
            const node &n = *np;
            try {
                switch (n.k) {
                case node::CALL: call(n); break;
                // The right side is evaluated first, as C++17 orders an assignment. x = x + 1 with
                // x unknown therefore fails inside value, before ints[...] could make an x that
                // holds 0.
                case node::ASSIGN:
                    if (n.target->k == expr::INDEX)
                        element(*n.target) = value(*n.value);
                    else if (array_of(n.target->name))
                        throw run_error{n.target->name + " is an array: assign one element, " + n.target->name + "[i]"};
                    else
                        ints[n.target->name] = value(*n.value);
                    break;
                case node::ARRAYS:
                    for (const auto &[name, size] : n.arrays) {
                        if (name == "stat" || name == "screen" || ints.count(name))
                            throw run_error{name + " is already a variable"};
                        // Made once: the loop's next pass keeps the array.
                        if (!arrays.count(name)) arrays[name] = std::make_unique<hostsim::script_array>((size_t)size * 4);
                    }
                    break;
                case node::LOOP:
                    // next_frame fills in and returns false when there are no more frames, which
                    // is the loop's normal end. Without the hook the body never runs. The count is
                    // raised before the body, so calls in the first pass report frame 1.
                    while (hooks.next_frame && hooks.next_frame(in)) {
                        result.frames++;
                        run(n.body, true);
                    }
                    in = tour_frame{in.x, in.y, false, false, ""};
                    break;
                case node::IF:
                    if (value(*n.value)) run(n.body, in_loop);
                    break;
                case node::SHOW:
                    if (hooks.show) hooks.show();
                    break;
                case node::SET_SCREEN: session.host().cur_screen = value(*n.value); break;
                // Both flags only ever go on, so the mistake lasts for the rest of this run; the
                // next run starts with a new machine.
                case node::MIX_FORMS: (n.screen_for_record ? screen_as_record : record_as_screen) = true; break;
                }
            } catch (const run_error &e) {
                if (e.what.rfind("line ", 0) == 0) throw;
                throw run_error{"line " + std::to_string(n.line) + ": " + e.what};
            }
        }
    }
};

}  // namespace

script_session::script_session(int w, int h)
{
    // The checks on, into a file of this session's own, read as it grows.
    static int sessions = 0;
    char tmp[MAX_PATH] = ".";
    GetTempPathA(sizeof tmp, tmp);
    findings_path_ = std::string(tmp) + "tesmor-script-" + std::to_string(GetCurrentProcessId()) + "-" +
                     std::to_string(sessions++) + ".txt";
    DeleteFileA(findings_path_.c_str());
    char before[512];
    DWORD had = GetEnvironmentVariableA("TESMOR_CHECK", before, sizeof before);
    // The variable is changed only while the host is built and is dealt with again straight after;
    // passing null removes it, for when it was not set before.
    SetEnvironmentVariableA("TESMOR_CHECK", findings_path_.c_str());
    host_ = std::make_unique<hostsim::host>();
    SetEnvironmentVariableA("TESMOR_CHECK", had > 0 && had < sizeof before ? before : nullptr);
    screen_ = &host_->make_screen(0, w, h);
    host_->make_screen(1, 16, 8);
    // Two screens the direct pixel exports cannot write as GDI shows them.
    host_->make_screen(2, 17, 8);
    hostsim::screen_kind top_down;
    top_down.top_down = true;
    host_->make_screen(3, 16, 8, false, top_down);
    // Sharing for writing and deleting lets others append to the file or remove it while this
    // handle is open. OPEN_ALWAYS makes the file if it is not there yet, so the handle does not
    // depend on a first finding.
    findings_ = CreateFileA(findings_path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

script_session::~script_session()
{
    // The host goes first, so that its library is finished with the file before the handle is
    // closed and the file deleted.
    host_.reset();
    if (findings_ != INVALID_HANDLE_VALUE) CloseHandle(findings_);
    DeleteFileA(findings_path_.c_str());
}

// What the library appended since the last look, line by line.
void script_session::collect(run_result &r, const run_hooks &hooks)
{
    if (findings_ == INVALID_HANDLE_VALUE) return;
    // The handle keeps its position, so each call reads only what is new. At the end of the file
    // ReadFile succeeds with n at 0, which ends the loop. A line may arrive in pieces: without its
    // newline it waits in pending_ until a later call brings the rest.
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(findings_, buf, sizeof buf, &n, nullptr) && n > 0) pending_.append(buf, n);
    size_t nl;
    while ((nl = pending_.find('\n')) != std::string::npos) {
        std::string line = pending_.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pending_.erase(0, nl + 1);
        r.findings.push_back(line);
        if (hooks.print) hooks.print(line);
    }
}

run_result script_session::run(const program &p, const run_hooks &hooks)
{
    run_result r;
    // The machine is new for each run, so no variables, arrays or stat carry over, while the host
    // and its screens belong to the session and do.
    machine m{*this, hooks, r, [&] { collect(r, hooks); }, {}, {}, 0, {}};
    try {
        m.run(p.body, false);
    } catch (const run_error &e) {
        r.ok = false;
        r.error = e.what;
    }
    // Once more after the run, for what was written by a call that threw before its own collect.
    collect(r, hooks);
    return r;
}

run_result run_script_text(script_session &s, const std::string &text, const std::vector<tour_frame> &tour,
                           const std::function<void(const std::string &)> &print)
{
    program p;
    run_result r;
    if (!parse_script(text, p, r.error)) {
        r.ok = false;
        return r;
    }
    std::vector<tour_frame> frames = tour;
    // An empty tour still gives one frame, so a loop's body runs once, with the pointer at (600,
    // 400) and the button up.
    if (frames.empty()) frames.push_back({600, 400, false, false, ""});
    size_t next = 0;
    run_hooks hooks;
    hooks.next_frame = [&](tour_frame &f) {
        if (next >= frames.size()) return false;
        f = frames[next++];
        return true;
    };
    hooks.print = print;
    return s.run(p, hooks);
}

}  // namespace demo
