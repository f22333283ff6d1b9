// The docs' code blocks as runner cases (docs.h).
#include "docs.h"

#include <algorithm>
#include <sstream>

namespace demo {

namespace {

// Turns the fenced blocks of a markdown text into runnable cases, then tells whether a run gave
// the findings a case expects. doc_cases reads the whole text into blocks first, because the frame
// loop that other scripts borrow from may stand below them; a second pass then builds the scripts.
// judge_findings reduces each finding line to its ID with finding_id and compares the IDs with
// those the case wants.
std::string trim(const std::string &s)
{
    // getline leaves the carriage return of a CRLF document on the line, so it is trimmed too. A
    // blank line must return before substr, which throws for a start of npos.
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

struct block {
    int line = 0;  // of its first code line
    std::string info;
    std::vector<std::string> lines;
    std::string picture, heading;
};

bool starts(const std::string &s, const char *p) { return s.rfind(p, 0) == 0; }

}  // namespace

// Cases are appended, never cleared, and an error in the second pass leaves those of earlier
// blocks in the vector.
bool doc_cases(const std::string &markdown, std::vector<doc_case> &cases, std::string &error)
{
    std::vector<std::string> lines;
    std::istringstream in(markdown);
    for (std::string l; std::getline(in, l);) lines.push_back(l);

    std::vector<block> blocks;
    std::string heading;
    for (size_t i = 0; i < lines.size(); i++) {
        std::string t = trim(lines[i]);
        if (starts(t, "## ")) heading = trim(t.substr(3));
        if (!starts(t, "```")) continue;
        block b;
        b.info = trim(t.substr(3));
        b.heading = heading;
        b.line = (int)i + 2;
        size_t j = i + 1;
        for (; j < lines.size() && !starts(trim(lines[j]), "```"); j++) b.lines.push_back(lines[j]);
        if (j == lines.size()) {
            error = "line " + std::to_string(i + 1) + ": a code block without its end";
            return false;
        }
        size_t k = j + 1;
        while (k < lines.size() && trim(lines[k]).empty()) k++;
        if (k < lines.size() && starts(trim(lines[k]), "![")) {
            std::string pic = trim(lines[k]);
            size_t open = pic.find("](");
            size_t close = pic.find(')', open);
            if (open != std::string::npos && close != std::string::npos) b.picture = pic.substr(open + 2, close - open - 2);
        }
        // Resume after the closing fence, or it would be taken for an opening one. This also keeps
        // a "## " line inside a block from changing the heading.
        i = j;
        if (b.info.empty()) blocks.push_back(b);
    }

    // The frame loop: the block with "..." in it, and its array lines.
    const block *loop = nullptr;
    for (const block &b : blocks)
        for (const std::string &l : b.lines)
            if (trim(l) == "...") {
                // Several "..." lines in the same block are allowed; each is replaced by the code.
                // The pointer stays valid because blocks no longer grows.
                if (loop && loop != &b) {
                    error = "line " + std::to_string(b.line) + ": a second frame loop block (one has \"...\" already)";
                    return false;
                }
                loop = &b;
            }
    std::string arrays;
    if (loop)
        for (const std::string &l : loop->lines)
            if (starts(trim(l), "array ")) arrays += l + "\n";

    for (const block &b : blocks) {
        bool inside = false;
        std::string input;
        std::vector<std::string> finds;
        std::vector<std::pair<int, std::string>> checks;  // wrong/right lines
        std::string body;
        for (size_t i = 0; i < b.lines.size(); i++) {
            std::string t = trim(b.lines[i]);
            if (t == "# inside the frame loop") inside = true;
            if (starts(t, "# input:")) input += t.substr(8) + ",";
            if (starts(t, "# finds:")) {
                std::string ids = t.substr(8);
                for (char &ch : ids)
                    if (ch == ',') ch = ' ';
                std::istringstream words(ids);
                for (std::string id; words >> id;) finds.push_back(id);
            }
            if (starts(t, "wrong:") || starts(t, "right:")) checks.push_back({b.line + (int)i, t});
            body += b.lines[i] + "\n";
        }
        // make dereferences loop for such a block, so this must come first.
        if (inside && !loop) {
            error = "line " + std::to_string(b.line) + ": runs inside the frame loop, and the document has none";
            return false;
        }
        auto make = [&](const std::string &code) {
            if (!inside) return arrays + code;
            std::string s;
            for (const std::string &l : loop->lines) s += trim(l) == "..." ? code : l + "\n";
            return s;
        };
        doc_case c;
        c.line = b.line;
        c.picture = b.picture;
        c.finds = finds;
        std::string tour_error;
        if (!parse_tour(input, c.tour, tour_error)) {
            error = "line " + std::to_string(b.line) + ": the input: " + tour_error;
            return false;
        }
        if (checks.empty()) {
            if (&b == loop) {
                c.script.clear();
                for (const std::string &l : loop->lines)
                    if (trim(l) != "...") c.script += l + "\n";
            } else {
                c.script = make(body);
            }
            cases.push_back(c);
            continue;
        }
        // Each wrong or right line runs alone, without its block's other lines, but shares the
        // block's input and picture.
        for (const auto &[line, text] : checks) {
            doc_case k = c;
            k.line = line;
            k.rule = b.heading;
            k.wrong = starts(text, "wrong:");
            // The heading replaces the block's own finds, so it must be the bare ID: finding_id
            // stops at a space.
            if (k.wrong) k.finds = {k.rule};
            k.script = make(text.substr(6) + "\n");
            cases.push_back(k);
        }
    }
    return true;
}

std::string judge_findings(const doc_case &c, const std::vector<std::string> &findings)
{
    std::vector<std::string> ids, want = c.finds;
    for (const std::string &f : findings) ids.push_back(finding_id(f));
    std::sort(ids.begin(), ids.end());
    std::sort(want.begin(), want.end());
    // Order is ignored but repeats count: A, A does not match a single A. A line without a
    // readable ID adds an empty one.
    if (ids == want) return "";
    std::string text = "it should give";
    if (want.empty()) text += " no finding";
    for (const std::string &w : want) text += " " + w;
    text += ", and gave";
    if (findings.empty()) text += " none";
    for (const std::string &f : findings) text += "\n    " + f;
    return text;
}

std::string finding_id(const std::string &line)
{
    size_t call = line.find(", call ");
    if (call == std::string::npos) return "";
    size_t name = line.find(": ", call);
    if (name == std::string::npos) return "";
    size_t open = line.find('(', name);
    if (open == std::string::npos) return "";
    int depth = 0;
    bool text = false;
    size_t i = open;
    for (; i < line.size(); i++) {
        char c = line[i];
        // Parentheses inside quotes are not counted, so in f("a)", (1)) the scan stops at the last
        // one.
        if (c == '"') text = !text;
        if (text) continue;
        if (c == '(') depth++;
        if (c == ')' && --depth == 0) break;
    }
    // Unclosed parentheses leave i at the line's size, where compare would throw; the length test
    // returns first.
    if (i + 2 >= line.size() || line.compare(i + 1, 2, ": ") != 0) return "";
    size_t id = i + 3, end = line.find(' ', id);
    return line.substr(id, end == std::string::npos ? std::string::npos : end - id);
}

}  // namespace demo
