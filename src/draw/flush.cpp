// The flush state of the direct path: whether GDI may hold output that a
// direct write would have to land after (flush.h).
#include "draw/flush.h"

#include "host/host.h"

static bool pending = true;  // GDI painted since the last flush
static uint32_t flushed_in;  // the call the last flush was made in

void gdi_painted() { pending = true; }

void before_direct_write()
{
    if (!pending && flushed_in == call_serial) return;
    GdiFlush();
    pending = false;
    flushed_in = call_serial;
}
