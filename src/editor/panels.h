// The windows the editor panels belong to: the tabs and read-outs are drawn
// in window 4, the pad takes the pointer over window 5.
#pragma once
#include <cstdint>

constexpr int32_t EDITOR_WINDOW = 4;
constexpr int32_t PAD_WINDOW = 5;
