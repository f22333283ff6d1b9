// The frame order, as the calls show it: the frame machine of order.cpp,
// which the relay steps once a call and findings read their place from.
#pragma once
#include <cstdint>

// The frame and the call within it that a finding names.
int32_t frame_now();
int32_t call_now();

// A call has come in: it is the next call of its frame.
void count_call();

// z_aDDbT ends one frame and begins the next, of which it is call 1.
void next_frame();

// The rules of the frame order for the call just made, and what it marks;
// `error` is the host error a stream call found pending.
void check_order(int32_t error);
