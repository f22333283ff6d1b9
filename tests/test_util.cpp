// The utility exports: wrapped arithmetic, the test loop, a message box
// answered by a helper thread, and a real window's title.
#include <atomic>
#include <thread>

#include "fixture.h"

TEST_F(lib, ArithmeticIntoAScriptInt)
{
    struct {
        const char *name;
        int32_t a, b, c, result;
    } cases[] = {
        {"func1", 80, 0, 0, 0},
        {"func1", 0, 0, 0, -160},
        {"func1", INT32_MAX, 0, 0, -162},  // 2a wraps to -2
        {"func1", INT32_MIN, 0, 0, -160},
        {"func4x", 100, 20, 5, 73},
        {"func4y", 100, 20, 5, 58},
        {"func4x", INT32_MIN, 1, 0, INT32_MAX - 12},
        {"func4y", INT32_MAX, -1, 27, INT32_MIN},
    };
    for (auto &c : cases) {
        int32_t p = 12345;
        EXPECT_EQ(h.call(c.name, &p, c.a, c.b, c.c), 0);
        EXPECT_EQ(p, c.result) << c.name << "(" << c.a << ", " << c.b << ", " << c.c << ")";
    }
}

TEST_F(lib, TestLoopReportsItsWrappedSum)
{
    struct {
        int32_t a, result;
    } cases[] = {{0, 0}, {1, -1783293664}, {2, 0}, {3, -1054913696}, {-1, 0}, {INT32_MIN, 0}};
    for (auto &c : cases) EXPECT_EQ(h.call("functest", c.a), c.result) << c.a;
}

TEST_F(lib, NoOpsReturnZero)
{
    for (const char *name : {"stt0", "z_sttk"}) EXPECT_EQ(h.call(name, -1, INT32_MIN, INT32_MAX, 7), 0) << name;
}

TEST_F(lib, WindowTitleIsCopiedUpTo259Characters)
{
    auto &s = h.make_screen(1, 32, 16, true);
    std::string long_title(300, 'a');
    for (int i = 0; i < 300; i++) long_title[i] = (char)('a' + i % 26);
    struct {
        std::string title;
        int32_t result;
    } cases[] = {{"editor", -6}, {"", 0}, {long_title, -259}};
    for (auto &c : cases) {
        SetWindowTextA(s.hwnd, c.title.c_str());
        script_array buf{512, 0x77};
        char *text = (char *)buf.data();
        EXPECT_EQ(h.call("func3", &s.ctx, 0, 0, (int32_t)(intptr_t)text), c.result);
        EXPECT_EQ(std::string(text), c.title.substr(0, 259));
        EXPECT_EQ((uint8_t)text[260], 0x77);  // nothing written past the 260 bytes
        EXPECT_TRUE(buf.guards_intact());
    }
}

// A helper thread finds the box by its caption and presses a button, so the
// test can never wait on a person. The caption carries the process id: the
// same test may run at the same time in another process.
static void answer_box(const char *caption, int button, std::atomic<bool> &answered)
{
    for (int tries = 0; tries < 500 && !answered; tries++) {
        if (HWND box = FindWindowA(nullptr, caption)) {
            if (HWND b = GetDlgItem(box, button)) {
                PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)b);
                answered = true;
                return;
            }
        }
        Sleep(20);
    }
}

TEST_F(lib, MessageBoxReportsTheChosenButton)
{
    struct {
        int32_t type;
        int button;
        int32_t result;
    } cases[] = {{MB_OK, IDOK, -1}, {MB_YESNO, IDYES, -6}, {MB_YESNO, IDNO, -7}};
    std::string caption = "tesmor test box " + std::to_string(GetCurrentProcessId());
    for (auto &c : cases) {
        std::atomic<bool> answered{false};
        std::thread helper(answer_box, caption.c_str(), c.button, std::ref(answered));
        int32_t r = h.call("func2", "Proceed?", (int32_t)(intptr_t)caption.c_str(), c.type);
        answered = true;
        helper.join();
        EXPECT_EQ(r, c.result) << c.type;
    }
}
