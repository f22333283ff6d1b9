// What GDI may still hold back: on Windows, GDI batches a thread's drawing,
// so a fill it took may land after a write into the same pixels that came
// later. Every direct write of the pixels first lets it land, once a call
// unless GDI painted again since.
#pragma once

// GDI painted (the library's own fill, text or blit): the next direct write
// must let it land first.
void gdi_painted();
// Before a direct write: everything GDI still holds lands. In a new call
// the host may have painted since the last one, so the first write of each
// call flushes.
void before_direct_write();
