// The docs' code blocks as scripts: each block of docs/guide.md and each
// wrong and right line of docs/checks.md becomes a case the runner runs.
//
// A block runs as it stands, after the array lines of the document's frame
// loop: the one block with a line "..." in it. A block whose first lines say
//   # inside the frame loop
// runs in that loop in place of the "...". A line
//   # input: 60 90 up, 60 90 press
// gives the loop its frames, in the tour's line format (one frame at rest
// when there is none), and "# finds: ID, ID" the checks' IDs it must give. The picture right after a block, ![...](img/NAME.png),
// is what the block paints. Blocks fenced as ```text are not scripts.
#pragma once
#include <string>
#include <vector>

#include "script.h"

namespace demo {

struct doc_case {
    int line = 0;             // where it stands in the document
    std::string script;       // what the runner runs
    std::vector<tour_frame> tour;
    std::string picture;      // img/NAME.png, or empty
    std::string rule;         // checks.md: the heading's ID, for a wrong or right line
    bool wrong = false;       // a wrong line: it must give the rule's ID
    std::vector<std::string> finds;  // the IDs a block must give: the mistakes of the guide
};

// What is wrong with a case's findings, or empty: a wrong line gives its
// rule's ID once and nothing else, a right line or block exactly the IDs of
// its "# finds:" (nothing when it has none), each once.
std::string judge_findings(const doc_case &c, const std::vector<std::string> &findings);

// Every case of a markdown document; false with "line N: what" for a
// document whose blocks cannot be made into cases.
bool doc_cases(const std::string &markdown, std::vector<doc_case> &cases, std::string &error);

// The ID a finding line names ("tesmor: frame F, call C: export(...): ID ..."),
// or empty.
std::string finding_id(const std::string &line);

// The screen every case paints on.
constexpr int DOC_W = 320, DOC_H = 160;

}  // namespace demo
