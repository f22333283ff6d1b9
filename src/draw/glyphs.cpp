// Text written straight into a screen's 24-bit rows from masks that GDI
// itself painted. A label is painted in the same font, frame after frame:
// the second time a text is met in a font, TextOutA draws it once, white on
// black, into a scratch DIB, and the pixels it set are kept as the text's
// mask with their offset from the pen. From then on the mask is written in
// the DC's text colour, clipped as GDI clips.
//
// Whole texts are kept, not single characters: GDI places each glyph of a
// TrueType font at its fractional pen position, so the pixels of a character
// depend on the characters before it, and only the whole text's mask is
// exactly what TextOutA paints. A text moved by whole pixels is the same
// mask moved.
//
// A font whose masks hold anything but the two colours (it is smoothed), a
// font of a code page that is not single-byte, or a large one, is painted by
// GDI for good. Masks live in one static store and the texts in a fixed
// table; when either is full everything starts again. Nothing is allocated.
#include <cstring>

#include "draw/paint.h"

constexpr int FONT_SLOTS = 16;
constexpr int TEXT_SLOTS = 512;
constexpr uint32_t STORE_BYTES = 256 * 1024;     // 256 KB of masks, a bit a pixel, each row whole bytes
constexpr int MAX_CELL = 64;                      // taller or wider fonts go to GDI
constexpr int SEEN_SLOTS = 1024;                  // texts met once, by hash
constexpr int SEEN_WAYS = 4;                      // hashes a bucket of them holds

struct font_entry {
    bool used;
    bool direct;  // binary, single-byte, small: its texts may be kept
    HGDIOBJ font;
    LOGFONTW lf;  // with the handle: handles are reused after deletion
    int32_t cell_w, cell_h;
    WCHAR break_char;      // as GDI measures it: the wide calls skip a conversion
    int32_t break_extent;  // the break character's extent when nothing is justified
};

struct text_entry {
    bool used;
    bool direct;    // false: GDI paints this text (its capture failed)
    uint8_t font;   // index in fonts
    uint8_t len;
    char text[MAX_TEXT];
    int16_t x0, y0;  // the mask's top-left from the pen
    uint16_t w, h;   // 0 x 0: nothing painted
    uint32_t at;     // first byte in the store
};

static font_entry fonts[FONT_SLOTS];
static text_entry texts[TEXT_SLOTS];
static uint8_t store[STORE_BYTES];
static uint32_t store_used;
static uint32_t seen[SEEN_SLOTS / SEEN_WAYS][SEEN_WAYS];

void glyphs_reset()
{
    memset(fonts, 0, sizeof fonts);
    memset(texts, 0, sizeof texts);
    memset(seen, 0, sizeof seen);
    store_used = 0;
}

// The bytes of a mask row w pixels wide: bit k of byte j is pixel 8j + k.
static uint32_t row_bytes(uint32_t w) { return (w + 7u) / 8u; }

static uint32_t hash_of(int font, const char *text, int n)
{
    uint32_t h = 2166136261u ^ (uint32_t)font;
    for (int k = 0; k < n; k++) h = (h ^ (uint8_t)text[k]) * 16777619u;
    return h ? h : 1;
}

// Code pages of one byte a character, written left to right.
static bool single_byte(int charset)
{
    switch (charset) {
    case ANSI_CHARSET: case EASTEUROPE_CHARSET: case RUSSIAN_CHARSET: case GREEK_CHARSET:
    case TURKISH_CHARSET: case BALTIC_CHARSET:
        return true;
    default:
        return false;
    }
}

// ---- the scratch DIB ---------------------------------------------------------------------

struct scratch {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old_bitmap, old_font;
    uint8_t *bits;  // bottom-up rows of 3 * w bytes, as a screen's
    int w, h;
};

// Pixel (x, y) of the scratch, y downwards.
static const uint8_t *scratch_pixel(const scratch &s, int x, int y)
{
    return s.bits + (size_t)3 * ((size_t)(s.h - 1 - y) * (size_t)s.w + (size_t)x);
}

static HBITMAP make_dib(HDC dc, int w, int h, uint8_t **bits)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;  // bottom-up, as the screens are
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void *p = nullptr;
    HBITMAP bm = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    if (bm && !p) {
        DeleteObject(bm);
        bm = nullptr;
    }
    *bits = (uint8_t *)p;
    return bm;
}

// A memory DC with the font, white text over a transparent background, and
// a w x h DIB.
static bool open_scratch(scratch &s, HDC like, HGDIOBJ font, int w, int h)
{
    s = {CreateCompatibleDC(like), nullptr, nullptr, nullptr, nullptr, w, h};
    if (!s.dc) return false;
    s.bitmap = make_dib(s.dc, w, h, &s.bits);
    s.old_bitmap = s.bitmap ? SelectObject(s.dc, s.bitmap) : nullptr;
    s.old_font = s.old_bitmap ? SelectObject(s.dc, font) : nullptr;
    return s.old_font && SetTextColor(s.dc, RGB(255, 255, 255)) != CLR_INVALID && SetBkMode(s.dc, TRANSPARENT) &&
           SetTextAlign(s.dc, TA_LEFT | TA_TOP | TA_NOUPDATECP) != GDI_ERROR &&
           SetTextCharacterExtra(s.dc, 0) != (int)0x80000000;
}

static void close_scratch(scratch &s)
{
    if (s.old_font) SelectObject(s.dc, s.old_font);
    if (s.old_bitmap) SelectObject(s.dc, s.old_bitmap);
    if (s.bitmap) DeleteObject(s.bitmap);
    if (s.dc) DeleteDC(s.dc);
}

// ---- fonts -------------------------------------------------------------------------------------

// What learning a font or a text came to. A GDI call that failed leaves
// nothing behind, so it is tried again when the font or text is met next.
enum learning { LEARNT, UNSUITABLE, FAILED };

static learning learn_font(HDC dc, font_entry &f)
{
    scratch s;
    TEXTMETRICW tm;
    SIZE brk;
    learning l = FAILED;
    if (open_scratch(s, dc, f.font, 4, 1) && GetTextMetricsW(s.dc, &tm)) {
        l = UNSUITABLE;
        if (single_byte(tm.tmCharSet) && tm.tmHeight > 0 && tm.tmHeight <= MAX_CELL && tm.tmMaxCharWidth > 0 &&
            tm.tmMaxCharWidth <= MAX_CELL) {
            f.cell_w = tm.tmMaxCharWidth;
            f.cell_h = tm.tmHeight;
            f.break_char = tm.tmBreakChar;
            l = GetTextExtentPoint32W(s.dc, &f.break_char, 1, &brk) ? LEARNT : FAILED;
            f.break_extent = brk.cx;
        }
    }
    close_scratch(s);
    return l;
}

static int font_index(HDC dc, HGDIOBJ font, const LOGFONTW &lf)
{
    for (int k = 0; k < FONT_SLOTS; k++)
        if (fonts[k].used && fonts[k].font == font && memcmp(&fonts[k].lf, &lf, sizeof lf) == 0) return k;
    int k = 0;
    while (k < FONT_SLOTS && fonts[k].used) k++;
    if (k == FONT_SLOTS) {  // full: start again
        glyphs_reset();
        k = 0;
    }
    font_entry &f = fonts[k];
    f = {};
    f.used = true;
    f.font = font;
    f.lf = lf;
    learning l = learn_font(dc, f);
    f.direct = l == LEARNT;
    f.used = l != FAILED;  // the caller still gets it, as a font not kept
    return k;
}

// ---- texts -------------------------------------------------------------------------------------

// The text painted by GDI at the pen (pad, pad) of a scratch large enough
// for it and its overhangs (no character is wider than the font's widest
// cell); its lit pixels become the mask.
static learning capture(HDC dc, font_entry &f, text_entry &t)
{
    int pad = f.cell_w + f.cell_h;
    int w = (t.len * f.cell_w + 2 * pad + 3) & ~3, h = f.cell_h + 2 * pad;
    scratch s;
    bool ok = open_scratch(s, dc, f.font, w, h);
    if (ok) {
        memset(s.bits, 0, (size_t)3 * (size_t)w * (size_t)h);
        ok = TextOutA(s.dc, pad, pad, t.text, t.len);
        GdiFlush();
    }
    if (!ok) {
        close_scratch(s);
        return FAILED;
    }
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; ok && y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint8_t *p = scratch_pixel(s, x, y);
            if (!(p[0] | p[1] | p[2])) continue;
            if ((p[0] & p[1] & p[2]) != 0xFF) {
                f.direct = false;  // smoothed: no mask can say it
                ok = false;
                break;
            }
            if (x < x0) x0 = x;
            if (x > x1) x1 = x;
            if (y < y0) y0 = y;
            if (y > y1) y1 = y;
        }
    // A text that reaches the scratch's edge may go on beyond it.
    if (ok && x1 >= 0 && (x0 == 0 || y0 == 0 || x1 == w - 1 || y1 == h - 1)) ok = false;
    uint32_t need = x1 < 0 ? 0 : row_bytes((uint32_t)(x1 - x0 + 1)) * (uint32_t)(y1 - y0 + 1);
    bool room = store_used + need <= STORE_BYTES;
    if (ok && room) {
        t.at = store_used;
        if (x1 >= 0) {
            t.x0 = (int16_t)(x0 - pad), t.y0 = (int16_t)(y0 - pad);
            t.w = (uint16_t)(x1 - x0 + 1), t.h = (uint16_t)(y1 - y0 + 1);
            // Every byte is written whole, over whatever an earlier round of
            // the store left there.
            for (int y = y0; y <= y1; y++)
                for (int x = x0; x <= x1; x += 8) {
                    uint8_t byte = 0;
                    for (int k = 0; k < 8 && x + k <= x1; k++)
                        if (*scratch_pixel(s, x + k, y)) byte = (uint8_t)(byte | 1u << k);
                    store[store_used++] = byte;
                }
        }
    }
    close_scratch(s);
    return !ok ? UNSUITABLE : room ? LEARNT : FAILED;
}

// Whether a text of hash h was met before; if not, it is noted, newest first
// in its bucket, the oldest there forgotten. A bucket holds several, so that
// texts painted in turn whose hashes share one are all learnt.
static bool met_before(uint32_t h)
{
    uint32_t *bucket = seen[h % (SEEN_SLOTS / SEEN_WAYS)];
    for (int k = 0; k < SEEN_WAYS; k++)
        if (bucket[k] == h) return true;
    for (int k = SEEN_WAYS - 1; k > 0; k--) bucket[k] = bucket[k - 1];
    bucket[0] = h;
    return false;
}

// The text's entry, captured now if it is met for the second time; null
// while it has been met only once (GDI paints it then).
static const text_entry *text_for(HDC dc, int fi, const char *text, int n)
{
    uint32_t h = hash_of(fi, text, n);
    text_entry *free_slot = nullptr;
    for (uint32_t probe = 0; probe < 8; probe++) {
        text_entry &t = texts[(h + probe) % TEXT_SLOTS];
        if (!t.used) {
            if (!free_slot) free_slot = &t;
            continue;
        }
        if (t.font == fi && t.len == n && memcmp(t.text, text, (size_t)n) == 0) return &t;
    }
    if (!met_before(h)) return nullptr;
    if (!free_slot || store_used > STORE_BYTES - STORE_BYTES / 8) {  // full: start again
        font_entry keep = fonts[fi];
        glyphs_reset();
        fonts[0] = keep;
        fi = 0;
        free_slot = &texts[hash_of(fi, text, n) % TEXT_SLOTS];
    }
    text_entry &t = *free_slot;
    t = {};
    t.used = true;
    t.font = (uint8_t)fi;
    t.len = (uint8_t)n;
    memcpy(t.text, text, (size_t)n);
    learning l = capture(dc, fonts[fi], t);
    t.direct = l == LEARNT;
    if (l == FAILED) {
        t.used = false;
        return nullptr;
    }
    return &t;
}

// ---- drawing ----------------------------------------------------------------------------------

const text_entry *glyphs_mask(HDC dc, HGDIOBJ font, const LOGFONTW &lf, const char *text, int n, paint_choice *why)
{
    int fi = font_index(dc, font, lf);
    *why = FONT_NOT_KEPT;
    if (!fonts[fi].direct) return nullptr;
    const text_entry *t = text_for(dc, fi, text, n);
    *why = TEXT_NOT_LEARNT;
    if (!t || !t->direct) return nullptr;
    *why = FONT_NOT_KEPT;
    if (!fonts[t->font].direct) return nullptr;  // the tables may have started again
    *why = PAINT_DIRECT;
    return t;
}

// GDI places the glyphs of every text otherwise once a justification is
// set, a text without a break character too, and nothing reads it back but
// an extent: the break character's, which the extra and the remainder both
// widen. It is asked once a call for a DC and font: only the host changes
// it, between calls.
bool glyphs_justified(HDC dc, const text_entry &t)
{
    const font_entry &f = fonts[t.font];
    static struct {
        uint32_t serial;
        HDC dc;
        HGDIOBJ font;
        bool justified;
    } last;
    if (last.serial == call_serial && last.dc == dc && last.font == f.font) return last.justified;
    SIZE brk;
    bool j = !GetTextExtentPoint32W(dc, &f.break_char, 1, &brk) || brk.cx != f.break_extent;
    last = {call_serial, dc, f.font, j};
    return j;
}

void glyphs_write(const raster &r, const text_entry &mask, int32_t x, int32_t y, COLORREF colour)
{
    const text_entry *t = &mask;
    before_direct_write();
    uint8_t b0 = (uint8_t)(colour >> 16), b1 = (uint8_t)(colour >> 8), b2 = (uint8_t)colour;
    // Only the mask's part inside the clip box is read: columns gx0..gx1 and
    // rows gy0..gy1 of it, found in 64 bits, as the mask may lie anywhere.
    int64_t left = (int64_t)x + t->x0, top = (int64_t)y + t->y0;
    auto clamp = [](int64_t v, int32_t size) { return (int32_t)(v < 0 ? 0 : v > size ? size : v); };
    int32_t gx0 = clamp(r.x0 - left, t->w), gx1 = clamp(r.x1 - left, t->w);
    int32_t gy0 = clamp(r.y0 - top, t->h), gy1 = clamp(r.y1 - top, t->h);
    if (gx0 >= gx1 || gy0 >= gy1) return;
    int32_t px0 = (int32_t)(left + gx0);  // on the screen, as every pixel written
    uint32_t bytes = row_bytes(t->w);
    for (int32_t gy = gy0; gy < gy1; gy++) {
        uint8_t *row = raster_row(r, top + gy);
        const uint8_t *m = store + t->at + (uint32_t)gy * bytes;
        for (int32_t j = gx0 >> 3; j < (gx1 + 7) >> 3; j++) {
            unsigned v = m[j];
            while (v) {
                int32_t gx = 8 * j + __builtin_ctz(v);
                v &= v - 1;
                if (gx < gx0 || gx >= gx1) continue;
                uint8_t *p = row + 3 * (px0 + (gx - gx0));
                p[0] = b0, p[1] = b1, p[2] = b2;
            }
        }
    }
}
