// The script runner: runs the pseudo-script of the guide and the checks
// (docs/guide.md, docs/checks.md) against the library, with its checks on.
//
// The language is exactly what the docs write:
//
//   array items[256], xs[16]        script arrays of 32-bit ints, zeroed
//   z_mado("Hi", 0, 160, 60, x, 30, 0)   a call of an export, by its name
//   stat                            the status the last call reported
//   screen                          the screen the script paints on
//   mouse_x, mouse_y, buttons, held the frame's input (buttons: 512 in the
//                                   frame the button goes down, else 0)
//   name = expr, a[expr] = expr     integer variables and array elements
//   + - * ( ), == != < > <= >=      integer expressions and comparisons
//   nothing                         a missing variable or pointer
//   loop ... end loop               the frame loop: once a frame of input
//   if cond then statement          or "if cond then" ... "end if"
//   show the screen                 the host shows the screen
//   set the current screen to N     the host's current screen id
//   set the call record to screen   the host hands stream exports the screen
//                                   record in place of its arg_stream, and
//   set the screen record to the call record
//                                   direct exports its arg_stream as `screen`
//                                   (mistakes of a host, for the checks)
//   a; b                            two statements on one line
//   # ...                           a comment
//
// A direct export is handed `screen` as its screen record, an array as its
// variable descriptor (where the table of exports in tesmor.h has a V) or as
// a pointer to its ints (func1, func3, ...), and a text as a pointer to it.
// A stream export fetches numbers, texts and arrays in the order written.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hostsim.h"

namespace demo {

// One frame of input.
struct tour_frame {
    int x = 0, y = 0;
    bool press = false, held = false;
    std::string shot;  // written after the last frame of its line
};

// A line of a tour: "X Y up|press|held|click [FRAMES] [shot NAME]", the
// pointer at X, Y for FRAMES frames (1 unless given); press is the button
// down in the first of them and held in all, click down in the first and up
// in all, held held in all. "# ..." is a comment.
struct tour_line {
    int x = 0, y = 0;
    std::string state;
    int frames = 1;
    std::string shot;  // written after its last frame
    tour_frame frame(int f) const;  // its frame f, from 0
};

// Tour lines (one a line, or separated by commas) in order. False, with
// "line N: what" in `error`, for the first line that is not one.
bool parse_tour_lines(const std::string &text, std::vector<tour_line> &lines, std::string &error);

// The same, frame by frame.
bool parse_tour(const std::string &text, std::vector<tour_frame> &frames, std::string &error);

struct node;
struct program {
    std::vector<std::shared_ptr<node>> body;
};

// The script's text to a program; false with "line N: what" in `error`.
bool parse_script(const std::string &text, program &out, std::string &error);

struct run_hooks {
    // The next frame's input for the loop; false ends the loop.
    std::function<bool(tour_frame &)> next_frame;
    // The script's "show the screen".
    std::function<void()> show;
    // Every reported status and every finding, one line each.
    std::function<void(const std::string &)> print;
};

struct run_result {
    bool ok = true;
    std::string error;                  // "line N: what" when not ok
    std::vector<std::string> findings;  // the checks' lines, as the library wrote them
    int frames = 0;
};

// The screens a script gets: screen 0, w x h, is `screen`; screen 1, 16 x 8,
// is the second screen copies read from; screen 2, 17 x 8, has rows padded
// to 52 bytes, and screen 3, 16 x 8, runs top-down.
struct script_session {
    script_session(int w, int h);
    ~script_session();
    script_session(const script_session &) = delete;
    script_session &operator=(const script_session &) = delete;

    run_result run(const program &p, const run_hooks &hooks);
    hostsim::host &host() { return *host_; }
    hostsim::screen &screen() { return *screen_; }

private:
    void collect(run_result &r, const run_hooks &hooks);
    std::string findings_path_;
    std::unique_ptr<hostsim::host> host_;
    hostsim::screen *screen_ = nullptr;
    void *findings_ = nullptr;  // a HANDLE, read as the library appends
    std::string pending_;
};

// Runs `text` with the frames of `tour` as the loop's input (one frame at
// rest when empty) on a w x h screen, and hands back the result; the screen's
// last picture stays in the session.
run_result run_script_text(script_session &s, const std::string &text, const std::vector<tour_frame> &tour,
                           const std::function<void(const std::string &)> &print = nullptr);

}  // namespace demo
