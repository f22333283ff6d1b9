// The demo's sprite-animation editor: a host script built from every widget
// kind of the library, run one frame at a time through the stand-in host.
// The demo program shows it in a window; the frame benchmark paints it.
#pragma once
#include <string>

#include "hostsim.h"

namespace demo {

constexpr int WIDTH = 640, HEIGHT = 480;

// The pointer and the left button as one frame sees them.
struct input {
    int x = 0, y = 0;
    bool press = false;  // the button went down since the previous frame
    bool held = false;   // the button is down now
};

class editor {
public:
    explicit editor(hostsim::host &h);

    // One frame, every call in the order the library expects.
    void frame(const input &in);

    hostsim::screen &screen() { return scr_; }
    bool quit() const { return quit_; }
    int frames() const { return frame_no_; }
    // What the editor holds, one "name values" line each, for tests to read.
    std::string report() const;

private:
    void act_on_menus();
    void backdrop();
    void status_line();
    void tools_window();
    void preview_window();
    void editor_window();
    void pad_window();
    void menu_bar();
    void paint_sheet();
    void set_theme(int t);

    hostsim::host &h_;
    hostsim::screen &scr_, &sheet_, &canvas_;
    hostsim::script_array items_{1024}, xs_{64}, ys_{64}, folded_{64}, hot_{64}, drags_{128};
    hostsim::script_array mode_{4}, pad_dx_{4}, pad_dy_{4};

    int frame_no_ = 0;
    int theme_ = 0;
    bool repaint_ = true;  // the backdrop, at the start and after a theme change
    bool quit_ = false;
    int sprite_ = 0, stamps_ = 0, clicks_ = 0;
    bool playing_ = true, loop_ = true, grid_ = false, onion_ = false;
    std::string last_ = "-";
};

}  // namespace demo
