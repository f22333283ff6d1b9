// The menu bar's part of the frame begin.
#pragma once
#include "host/host.h"

// Paints every list that has closed since it was shown back to the work
// area, with its title flat, and marks it no longer shown. Nothing without
// a screen.
void erase_closed_lists(screen_ctx *screen);
