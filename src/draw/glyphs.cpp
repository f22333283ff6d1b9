// Text written straight into a screen's 24-bit rows from what GDI itself
// painted. A label is painted in the same font, frame after frame: the
// second time a text is met in a font, TextOutA draws it once into a scratch
// DIB, white on black, and what it lit is kept with its offset from the pen.
//
// - In a binary font (no smoothing), the lit pixels are the text's mask,
//   written from then on in the DC's text colour, clipped as GDI clips.
// - In a smoothed font, a pixel is GDI's blend of the text colour and the
//   pixel beneath, and the blend is GDI's own (ClearType blends each
//   subpixel, with its own gamma). It is not computed here: the lit pixels
//   only give the text's shape, its box. For each colour found beneath the
//   pixels GDI may write, TextOutA paints the text once more on a scratch of
//   that colour, in the text colour; the result is kept for that pair of
//   colours, and each of those pixels is written as GDI painted it over its
//   own colour, wherever the text meets them again. The colours beneath
//   when the shape is learnt are painted at once; a pair of colours met
//   later is painted the second time it is met, and GDI paints the text
//   until then. Over more colours than are kept for one text, GDI paints,
//   and over more than four once such texts have taken their share.
//   A blend that depends on anything but the pixel beneath, the colour and
//   the text would show in the tests.
//
// Whole texts are kept, not single characters: GDI places each glyph of a
// TrueType font at its fractional pen position, so the pixels of a character
// depend on the characters before it, and only the whole text is exactly
// what TextOutA paints. For the same reason a text's bytes are never split
// into characters, so any code page serves, multi-byte ones too. A text
// moved by whole pixels is the same text moved.
//
// Everything lives in one static store and fixed tables. When the table of
// fonts is full, the font met longest ago gives way with its texts; when
// the store or the table of texts is full, everything starts again.
// Nothing is allocated.
#include <cstring>

#include "draw/glyphs.h"

constexpr int FONT_SLOTS = 16;
constexpr int TEXT_SLOTS = 1024;
constexpr uint32_t STORE_BYTES = 2u << 20;  // 2 MB: masks a bit a pixel, smoothed texts 3 bytes a pixel
constexpr int MAX_CELL = 128;               // taller or wider fonts go to GDI
constexpr size_t MAX_SCRATCH = 16u << 20;   // bytes of the largest scratch a text is painted on
constexpr int FEW_BACKGROUNDS = 4;          // colours beneath a smoothed text kept for any text
constexpr uint32_t PROBES = 64;             // slots an entry may lie from its hash's
constexpr int SEEN_SLOTS = 4096;            // texts met once, by hash
constexpr int SEEN_WAYS = 8;                // hashes a bucket of them holds

// What GDI made of a description in a DC: the face it took, the face's
// metrics and, for a TrueType face, the length of its data and the
// checksum its 'head' table keeps of the file. Which face a description
// gives is GDI's to say when the font is made: a face the host adds, or
// takes away, gives every font made from then on another one, described
// alike to the letter.
struct realization {
    WCHAR face[LF_FACESIZE];
    int32_t metrics[20];  // TEXTMETRICW's fields, without its padding
    DWORD data_bytes;
    uint8_t checksum[4];
};

struct font_entry {
    bool used;
    bool direct;  // its texts may be kept
    bool smooth;  // GDI blends its edges: kept per pair of colours
    HGDIOBJ font;           // the handle it was met with last: its texts are painted in it
    font_description desc;  // what tells it: a handle may name another font after deletion
    realization made;       // what GDI made of it, in the handle it was learnt in
    int32_t cell_w, cell_h;
    WCHAR break_char;      // as GDI measures it: the wide calls skip a conversion
    int32_t break_extent;  // the break character's extent when nothing is justified
    uint32_t met_in;       // the call it was last met in
};

enum text_kind : uint8_t {
    MASK,    // a binary font's text: a bit a pixel, written in any colour
    SHAPE,   // a smoothed font's text: its box alone
    PAINTED  // a smoothed font's text as GDI paints it in fg over bg, 3 bytes a pixel
};

struct text_entry {
    bool used;
    bool direct;  // false: GDI paints this text (it could not be kept)
    text_kind kind;
    uint8_t font;  // index in fonts
    uint8_t len;
    char text[MAX_TEXT];
    COLORREF fg;   // PAINTED: the text colour
    uint32_t bg;   // PAINTED: the pixel beneath, blue in the low byte
    int32_t x0, y0;  // the box's top-left from the pen
    int32_t w, h;    // 0 x 0: nothing painted
    uint32_t at;     // first byte in the store
    uint32_t learnt_in;  // the call it was captured in
};

static font_entry fonts[FONT_SLOTS];
// Handles met with a font's description and seen to give its face: met
// again, with the description, they are that font without asking GDI (the
// handle a font was learnt in is told the same way). The oldest gives way.
constexpr int KNOWN_HANDLES = 64;
static struct {
    HGDIOBJ font;
    int entry;  // index in fonts; -1: none
} known[KNOWN_HANDLES];
static unsigned next_known;
static text_entry texts[TEXT_SLOTS];
static uint8_t store[STORE_BYTES];
static uint32_t store_used;
// What the pairs of colours of texts over more than four colours take, and
// whether they are refused until everything starts again.
static uint32_t mixed_bytes;
static int mixed_texts;
static bool mixed_barred;
static uint32_t last_start;       // the call in which everything last started again
constexpr uint32_t SOON = 10000;  // calls: a store that fills again within them is too small for its frame
static uint32_t seen[SEEN_SLOTS / SEEN_WAYS][SEEN_WAYS];
static uint32_t generation;

uint32_t glyphs_generation() { return generation; }

void glyphs_reset()
{
    generation++;
    memset(fonts, 0, sizeof fonts);
    for (auto &h : known) h = {nullptr, -1};
    memset(texts, 0, sizeof texts);
    memset(seen, 0, sizeof seen);
    store_used = 0;
    // Texts over more than four colours that had a place in a store that
    // fills again soon after it last started may be what fills it, beside
    // texts that nearly fill it by themselves: until it starts again
    // without them, GDI paints them, and a frame that fits without them
    // settles. A store that fills slowly, over many frames, keeps them.
    mixed_barred = mixed_texts > 0 && call_serial - last_start < SOON;
    last_start = call_serial;
    mixed_bytes = 0;
    mixed_texts = 0;
}

// The bytes of a mask row w pixels wide: bit k of byte j is pixel 8j + k.
static uint32_t row_bytes(uint32_t w) { return (w + 7u) / 8u; }

static uint32_t hash_of(int font, text_kind kind, const char *text, int n, COLORREF fg, uint32_t bg)
{
    uint32_t h = 2166136261u ^ (uint32_t)font ^ (uint32_t)kind << 8;
    for (int k = 0; k < n; k++) h = (h ^ (uint8_t)text[k]) * 16777619u;
    h = (h ^ fg) * 16777619u;
    h = (h ^ bg) * 16777619u;
    return h ? h : 1;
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
// a w x h DIB (w a multiple of 4, so its rows are 3 * w bytes).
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

// Whether GDI smooths the font: its probe text, white on black, lights
// pixels that are neither.
static learning smoothing(HDC dc, font_entry &f)
{
    static const char probe[] = "Wg8&";
    int pad = f.cell_w + f.cell_h;
    int w = (4 * f.cell_w + 2 * pad + 3) & ~3, h = f.cell_h + 2 * pad;
    scratch s;
    bool ok = open_scratch(s, dc, f.font, w, h);
    if (ok) {
        memset(s.bits, 0, (size_t)3 * (size_t)w * (size_t)h);
        ok = TextOutA(s.dc, pad, pad, probe, 4);
        GdiFlush();
    }
    f.smooth = false;
    for (size_t k = 0; ok && k < (size_t)3 * (size_t)w * (size_t)h; k++)
        if (s.bits[k] && s.bits[k] != 0xFF) f.smooth = true;
    close_scratch(s);
    return ok ? LEARNT : FAILED;
}

// What GDI made of the DC's font; false when it could not all be read.
static bool realization_in(HDC dc, realization *r)
{
    memset(r, 0, sizeof *r);
    TEXTMETRICW tm;
    int n = GetTextFaceW(dc, LF_FACESIZE, r->face);
    if (n <= 0 || n > LF_FACESIZE || !GetTextMetricsW(dc, &tm)) return false;
    r->face[LF_FACESIZE - 1] = 0;
    const int32_t m[] = {tm.tmHeight, tm.tmAscent, tm.tmDescent, tm.tmInternalLeading, tm.tmExternalLeading,
                         tm.tmAveCharWidth, tm.tmMaxCharWidth, tm.tmWeight, tm.tmOverhang, tm.tmDigitizedAspectX,
                         tm.tmDigitizedAspectY, tm.tmFirstChar, tm.tmLastChar, tm.tmDefaultChar, tm.tmBreakChar,
                         tm.tmItalic, tm.tmUnderlined, tm.tmStruckOut, tm.tmPitchAndFamily, tm.tmCharSet};
    static_assert(sizeof m == sizeof r->metrics);
    memcpy(r->metrics, m, sizeof m);
    if (!(tm.tmPitchAndFamily & TMPF_TRUETYPE)) return true;  // no data to read
    r->data_bytes = GetFontData(dc, 0, 0, nullptr, 0);
    const DWORD head = 'h' | 'e' << 8 | 'a' << 16 | (DWORD)'d' << 24;
    return r->data_bytes != GDI_ERROR && GetFontData(dc, head, 8, r->checksum, 4) == 4;
}

static bool realized_alike(const realization &a, const realization &b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}

static learning learn_font(HDC dc, font_entry &f)
{
    scratch s;
    TEXTMETRICW tm;
    SIZE brk;
    learning l = FAILED;
    if (open_scratch(s, dc, f.font, 4, 1) && GetTextMetricsW(s.dc, &tm)) {
        l = UNSUITABLE;
        if (tm.tmHeight > 0 && tm.tmHeight <= MAX_CELL && tm.tmMaxCharWidth > 0 && tm.tmMaxCharWidth <= MAX_CELL) {
            f.cell_w = tm.tmMaxCharWidth;
            f.cell_h = tm.tmHeight;
            f.break_char = tm.tmBreakChar;
            l = GetTextExtentPoint32W(s.dc, &f.break_char, 1, &brk) ? LEARNT : FAILED;
            f.break_extent = brk.cx;
        }
    }
    close_scratch(s);
    if (l == LEARNT && !realization_in(dc, &f.made)) l = FAILED;  // the DC holds the font
    return l == LEARNT ? smoothing(dc, f) : l;
}

// The face name ends at its first null: what follows it in the object,
// which differs from one font object to the next, is not kept.
bool glyphs_describe(HGDIOBJ font, font_description *d)
{
    memset(d, 0, sizeof *d);
    int n = GetObjectW(font, sizeof d->all, &d->all);
    if (n < (int)sizeof(LOGFONTW) || n > (int)sizeof d->all) return false;
    d->bytes = (uint32_t)n;
    WCHAR *face = d->all.elfEnumLogfontEx.elfLogFont.lfFaceName;
    size_t k = 0;
    while (k < LF_FACESIZE && face[k]) k++;
    for (; k < LF_FACESIZE; k++) face[k] = 0;
    return true;
}

static bool described_alike(const font_description &a, const font_description &b)
{
    return a.bytes == b.bytes && memcmp(&a.all, &b.all, sizeof a.all) == 0;
}

static bool known_as(HGDIOBJ font, int k)
{
    for (auto &h : known)
        if (h.font == font && h.entry == k) return true;
    return false;
}

static void know(HGDIOBJ font, int k)
{
    known[next_known++ % KNOWN_HANDLES] = {font, k};
}

// The font at index k learnt anew for the handle: its entry, the handles
// known to give it and its texts, nothing is left of what it was.
static void take_font(HDC dc, int k, HGDIOBJ font, const font_description &d)
{
    for (auto &t : texts)
        if (t.used && t.font == k) t.used = false;
    for (auto &h : known)
        if (h.entry == k) h = {nullptr, -1};
    font_entry &f = fonts[k];
    f = {};
    f.used = true;
    f.font = font;
    f.desc = d;
    learning l = learn_font(dc, f);
    f.direct = l == LEARNT;
    f.used = l != FAILED;  // the caller still gets it, as a font not kept
    if (f.direct) know(font, k);
}

// A font is its description: a host may make its font anew each frame,
// make one for each of its screens, or free the old ones only later, and
// every handle GDI describes alike paints the same texts, as long as GDI
// made the same face of it, which is asked of each handle once. The entry
// takes the handle it is met with, which its texts are painted in from
// then on. -1: the font cannot be told in this call.
static int font_index(HDC dc, HGDIOBJ font, const font_description &d)
{
    for (int k = 0; k < FONT_SLOTS; k++) {
        font_entry &f = fonts[k];
        if (!f.used || !described_alike(f.desc, d)) continue;
        if (f.font != font && f.direct && !known_as(font, k)) {
            realization r;
            if (!realization_in(dc, &r)) return -1;
            if (!realized_alike(r, f.made)) {
                take_font(dc, k, font, d);  // another face now: its texts are not this font's
                return k;
            }
            know(font, k);
        }
        f.font = font;
        f.met_in = call_serial;
        return k;
    }
    int k = 0;
    while (k < FONT_SLOTS && fonts[k].used) k++;
    if (k == FONT_SLOTS) {  // full: the font met longest ago gives way, with its texts
        k = 0;
        for (int j = 1; j < FONT_SLOTS; j++)
            if (call_serial - fonts[j].met_in > call_serial - fonts[k].met_in) k = j;
    }
    take_font(dc, k, font, d);
    fonts[k].met_in = call_serial;
    return k;
}

// ---- texts -------------------------------------------------------------------------------------

// The scratch a text is painted on: its pen at (pad, pad), room for the
// text's extent in the DC and its overhangs (no character reaches further
// than the font's widest cell) all round.
static learning open_text_scratch(scratch &s, HDC dc, const font_entry &f, const text_entry &t, int &pad)
{
    s = {};
    SIZE extent;
    if (!GetTextExtentPoint32A(dc, t.text, t.len, &extent)) return FAILED;
    pad = f.cell_w + f.cell_h;
    int64_t w = ((int64_t)extent.cx + 2 * pad + 3) & ~(int64_t)3, h = (int64_t)f.cell_h + 2 * pad;
    if (extent.cx < 0 || (size_t)(3 * w * h) > MAX_SCRATCH) return UNSUITABLE;
    return open_scratch(s, dc, f.font, (int)w, (int)h) ? LEARNT : FAILED;
}

// The text painted by GDI in fg on its scratch, all of the one colour bg
// (blue in the low byte) before; the scratch is open after LEARNT only.
static learning text_on_scratch(scratch &s, HDC dc, const font_entry &f, const text_entry &t, COLORREF fg,
                                uint32_t bg, int &pad)
{
    learning opened = open_text_scratch(s, dc, f, t, pad);
    bool ok = opened == LEARNT && SetTextColor(s.dc, fg) != CLR_INVALID;
    if (ok) {
        uint8_t b0 = (uint8_t)bg, b1 = (uint8_t)(bg >> 8), b2 = (uint8_t)(bg >> 16);
        for (size_t k = 0; k < (size_t)s.w * (size_t)s.h; k++)
            s.bits[3 * k] = b0, s.bits[3 * k + 1] = b1, s.bits[3 * k + 2] = b2;
        ok = TextOutA(s.dc, pad, pad, t.text, t.len);
        GdiFlush();
    }
    if (ok) return LEARNT;
    close_scratch(s);
    return opened == UNSUITABLE ? UNSUITABLE : FAILED;
}

// The text painted by GDI white on black: its lit pixels are its mask, and
// in a smoothed font the pixels GDI may write at all.
static learning capture(HDC dc, font_entry &f, text_entry &t)
{
    scratch s;
    int pad;
    if (learning l = text_on_scratch(s, dc, f, t, RGB(255, 255, 255), 0, pad); l != LEARNT) return l;
    bool ok = true;
    int w = s.w, h = s.h;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; ok && y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint8_t *p = scratch_pixel(s, x, y);
            if (!(p[0] | p[1] | p[2])) continue;
            if ((p[0] & p[1] & p[2]) != 0xFF && !f.smooth) {
                ok = false;  // smoothed after all: no mask can say it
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
            t.x0 = x0 - pad, t.y0 = y0 - pad;
            t.w = x1 - x0 + 1, t.h = y1 - y0 + 1;
            // Every byte is written whole, over whatever an earlier round of
            // the store left there.
            for (int y = y0; y <= y1; y++)
                for (int x = x0; x <= x1; x += 8) {
                    uint8_t byte = 0;
                    for (int k = 0; k < 8 && x + k <= x1; k++) {
                        const uint8_t *p = scratch_pixel(s, x + k, y);  // lit in any subpixel
                        if (p[0] | p[1] | p[2]) byte = (uint8_t)(byte | 1u << k);
                    }
                    store[store_used++] = byte;
                }
        }
    }
    close_scratch(s);
    return !ok ? UNSUITABLE : room ? LEARNT : FAILED;
}

// The text painted by GDI in fg on a scratch of the one colour bg: the
// pixels of its box are kept. GDI must have written nothing but the pixels
// of the shape's mask.
static learning capture_painted(HDC dc, font_entry &f, const text_entry &shape, text_entry &t)
{
    uint32_t need = (uint32_t)3 * (uint32_t)shape.w * (uint32_t)shape.h;
    if (store_used + need > STORE_BYTES) return FAILED;
    scratch s;
    int pad;
    if (learning l = text_on_scratch(s, dc, f, t, t.fg, t.bg, pad); l != LEARNT) return l;
    bool ok = true;
    int bx0 = shape.x0 + pad, by0 = shape.y0 + pad, bx1 = bx0 + shape.w, by1 = by0 + shape.h;
    if (bx0 < 0 || by0 < 0 || bx1 > s.w || by1 > s.h) {  // not the scratch the shape was found on
        close_scratch(s);
        return UNSUITABLE;
    }
    uint32_t bytes = row_bytes((uint32_t)shape.w);
    for (int y = 0; ok && y < s.h; y++)
        for (int x = 0; x < s.w; x++) {
            if (x >= bx0 && x < bx1 && y >= by0 && y < by1) {
                int gx = x - bx0;
                if (store[shape.at + (uint32_t)(y - by0) * bytes + (uint32_t)gx / 8] >> (gx % 8) & 1) continue;
            }
            const uint8_t *p = scratch_pixel(s, x, y);
            if ((uint32_t)(p[0] | p[1] << 8 | p[2] << 16) != t.bg) {
                ok = false;  // the mask did not hold it
                break;
            }
        }
    if (ok) {
        t.at = store_used;
        t.x0 = shape.x0, t.y0 = shape.y0, t.w = shape.w, t.h = shape.h;
        for (int y = by0; y < by1; y++) {
            memcpy(store + store_used, scratch_pixel(s, bx0, y), (size_t)3 * (size_t)shape.w);
            store_used += 3 * (uint32_t)shape.w;
        }
    }
    close_scratch(s);
    return ok ? LEARNT : UNSUITABLE;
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

// The entry of the text of this kind and colours, when it is kept; else the
// free slot it may take (null when there is none near its hash).
static text_entry *find_text(int fi, text_kind kind, const char *text, int n, COLORREF fg, uint32_t bg,
                             text_entry **free_slot)
{
    uint32_t h = hash_of(fi, kind, text, n, fg, bg);
    *free_slot = nullptr;
    for (uint32_t probe = 0; probe < PROBES; probe++) {
        text_entry &t = texts[(h + probe) % TEXT_SLOTS];
        if (!t.used) {
            if (!*free_slot) *free_slot = &t;
            continue;
        }
        if (t.font == fi && t.kind == kind && t.len == n && memcmp(t.text, text, (size_t)n) == 0 &&
            (kind != PAINTED || (t.fg == fg && t.bg == bg)))
            return &t;
    }
    return nullptr;
}

// A slot for a new entry that will take `need` bytes of the store (as far
// as is known); when the tables or the store are too full, everything starts
// again, the font at index fi kept (as index 0).
static text_entry *new_text(int &fi, text_kind kind, const char *text, int n, COLORREF fg, uint32_t bg,
                            text_entry *free_slot, uint32_t need)
{
    if (!free_slot || store_used + need > STORE_BYTES - STORE_BYTES / 8) {  // full: start again
        font_entry keep = fonts[fi];
        glyphs_reset();
        fonts[0] = keep;
        fi = 0;
        free_slot = &texts[hash_of(fi, kind, text, n, fg, bg) % TEXT_SLOTS];
    }
    text_entry &t = *free_slot;
    t = {};
    t.used = true;
    t.kind = kind;
    t.font = (uint8_t)fi;
    t.len = (uint8_t)n;
    t.fg = fg;
    t.bg = bg;
    memcpy(t.text, text, (size_t)n);
    return &t;
}

// The text's mask or shape, captured now if it is met for the second time;
// null while it has been met only once (GDI paints it then).
static const text_entry *text_for(HDC dc, int fi, const char *text, int n)
{
    text_kind kind = fonts[fi].smooth ? SHAPE : MASK;
    text_entry *free_slot;
    if (text_entry *t = find_text(fi, kind, text, n, 0, 0, &free_slot)) return t;
    if (!met_before(hash_of(fi, kind, text, n, 0, 0))) return nullptr;
    text_entry *t = new_text(fi, kind, text, n, 0, 0, free_slot, 0);
    learning l = capture(dc, fonts[fi], *t);
    t->direct = l == LEARNT;
    t->learnt_in = call_serial;
    if (l == FAILED) {
        t->used = false;
        return nullptr;
    }
    return t;
}

// ---- drawing ----------------------------------------------------------------------------------

const text_entry *glyphs_mask(HDC dc, HGDIOBJ font, const font_description &d, const char *text, int n,
                              glyph_miss *why)
{
    int fi = font_index(dc, font, d);
    *why = GLYPH_FONT_NOT_KEPT;
    if (fi < 0 || fi >= FONT_SLOTS || !fonts[fi].direct) return nullptr;
    const text_entry *t = text_for(dc, fi, text, n);
    *why = GLYPH_TEXT_NOT_LEARNT;
    if (!t || !t->direct) return nullptr;
    *why = GLYPH_FONT_NOT_KEPT;
    if (!fonts[t->font].direct) return nullptr;  // the tables may have started again
    *why = GLYPH_FOUND;
    return t;
}

bool glyphs_smoothed(const text_entry &t) { return t.kind == SHAPE; }

// The part of a box at (x + x0, y + y0), w x h, inside the raster's clip
// box: columns gx0..gx1 and rows gy0..gy1 of it, found in 64 bits, as the
// box may lie anywhere. False when nothing of it is inside.
struct box_part {
    int64_t left, top;
    int32_t gx0, gx1, gy0, gy1;
};

static bool visible_part(const raster &r, const text_entry &t, int32_t x, int32_t y, box_part &b)
{
    b.left = (int64_t)x + t.x0, b.top = (int64_t)y + t.y0;
    auto clamp = [](int64_t v, int32_t size) { return (int32_t)(v < 0 ? 0 : v > size ? size : v); };
    b.gx0 = clamp(r.x0 - b.left, t.w), b.gx1 = clamp(r.x1 - b.left, t.w);
    b.gy0 = clamp(r.y0 - b.top, t.h), b.gy1 = clamp(r.y1 - b.top, t.h);
    return b.gx0 < b.gx1 && b.gy0 < b.gy1;
}

// Calls put(screen pixel, gx, gy) for each pixel of the mask inside the
// raster's clip box, row by row.
template <typename F>
static void each_mask_pixel(const raster &r, const text_entry &t, const box_part &b, F put)
{
    uint32_t bytes = row_bytes((uint32_t)t.w);
    int32_t px0 = (int32_t)(b.left + b.gx0);  // on the screen, as every pixel written
    for (int32_t gy = b.gy0; gy < b.gy1; gy++) {
        uint8_t *row = raster_row(r, b.top + gy);
        const uint8_t *m = store + t.at + (uint32_t)gy * bytes;
        for (int32_t j = b.gx0 >> 3; j < (b.gx1 + 7) >> 3; j++) {
            unsigned v = m[j];
            while (v) {
                int32_t gx = 8 * j + __builtin_ctz(v);
                v &= v - 1;
                if (gx < b.gx0 || gx >= b.gx1) continue;
                put(row + 3 * (px0 + (gx - b.gx0)), gx, gy);
            }
        }
    }
}

static uint32_t colour_at(const uint8_t *p) { return (uint32_t)(p[0] | p[1] << 8 | p[2] << 16); }

int glyphs_backgrounds(const raster &r, const text_entry &shape, int32_t x, int32_t y, text_plan *plan)
{
    box_part b;
    if (!visible_part(r, shape, x, y, b)) return 0;
    before_direct_write();  // what GDI painted there is part of it
    // Only the pixels GDI may write count: those of the mask.
    int k = 0;
    bool more = false;
    each_mask_pixel(r, shape, b, [&](uint8_t *p, int32_t, int32_t) {
        uint32_t c = colour_at(p);
        if (k && plan->bg[k - 1] == c) return;
        int j = 0;
        while (j < k && plan->bg[j] != c) j++;
        if (j < k) return;
        if (k == MAX_BACKGROUNDS)
            more = true;
        else
            plan->bg[k++] = c;
    });
    // Up to four colours are kept for any text. More only for a text whose
    // paintings over them all take no more than a 32nd of the store, so
    // that a frame's texts over many colours cannot fill it on their own,
    // frame after frame.
    if (k > FEW_BACKGROUNDS && (uint64_t)k * 3 * (uint64_t)shape.w * (uint64_t)shape.h > STORE_BYTES / 32) more = true;
    return more ? -1 : k;
}

const text_entry *glyphs_painted(HDC dc, const text_entry &shape, int colours, COLORREF fg, uint32_t bg,
                                 glyph_miss *why)
{
    int fi = shape.font;
    text_entry *free_slot;
    *why = GLYPH_FOUND;
    if (text_entry *t = find_text(fi, PAINTED, shape.text, shape.len, fg, bg, &free_slot)) {
        if (!t->direct) *why = GLYPH_TEXT_NOT_LEARNT;
        return t->direct ? t : nullptr;
    }
    uint32_t need = (uint32_t)3 * (uint32_t)shape.w * (uint32_t)shape.h;
    *why = GLYPH_TEXT_NOT_LEARNT;
    if (need > STORE_BYTES / 2) return nullptr;  // too large to keep
    // A text over more than four colours takes up to four times the room
    // of one over four. Their pairs take at most a quarter of the store and
    // of the table of texts, all together: a frame of many such texts (over
    // a backdrop shaded row by row) cannot fill them on its own and make
    // everything start again frame after frame. Beyond that, GDI paints them.
    bool mixed = colours > FEW_BACKGROUNDS;
    if (mixed && (mixed_barred || mixed_bytes + need > STORE_BYTES / 4 || mixed_texts >= TEXT_SLOTS / 4)) {
        *why = GLYPH_TOO_MIXED;
        return nullptr;
    }
    // A text learnt in this call is painted over the colours it meets now,
    // which it met last time too. A pair of colours met later is painted
    // the second time it is met: a backdrop or a text colour that changes
    // frame after frame would otherwise have the text painted on a scratch
    // each frame, and fill the store with pairs never met again.
    if (shape.learnt_in != call_serial && !met_before(hash_of(fi, PAINTED, shape.text, shape.len, fg, bg)))
        return nullptr;
    *why = GLYPH_FOUND;
    char text[MAX_TEXT];
    int n = shape.len;
    memcpy(text, shape.text, (size_t)n);  // the shape's slot may be taken if everything starts again
    text_entry keep = shape;
    text_entry *t = new_text(fi, PAINTED, text, n, fg, bg, free_slot, need);
    keep.font = (uint8_t)fi;
    learning l = capture_painted(dc, fonts[fi], keep, *t);
    t->direct = l == LEARNT;
    if (l == FAILED) t->used = false;
    if (mixed && l != FAILED) mixed_texts++;
    if (mixed && l == LEARNT) mixed_bytes += need;
    if (l != LEARNT) {
        *why = GLYPH_TEXT_NOT_LEARNT;
        return nullptr;
    }
    return t;
}

// GDI places the glyphs of every text otherwise once a justification is
// set, a text without a break character too, and nothing reads it back but
// an extent: the break character's, which the extra and the remainder both
// widen. Every call that shows it lays the text out in the font, and costs
// that (about 1.5 us under Wine, each extent call and GetCharacterPlacementW
// alike); the character widths and the extent of nothing cost a tenth of it
// and are blind to it. So it is asked once a call for a DC and font: only
// the host changes it, between calls.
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

void glyphs_write(const raster &r, const text_plan &plan, int32_t x, int32_t y, COLORREF colour)
{
    const text_entry &t = *plan.text;
    box_part b;
    if (!visible_part(r, t, x, y, b)) return;
    before_direct_write();
    if (plan.backgrounds) {
        // Each pixel of the mask as GDI painted it over the colour beneath
        // it; what differs from that colour is what GDI wrote.
        int j = 0;
        each_mask_pixel(r, t, b, [&](uint8_t *p, int32_t gx, int32_t gy) {
            uint32_t c = colour_at(p);
            if (plan.bg[j] != c) {
                j = 0;
                while (j < plan.backgrounds - 1 && plan.bg[j] != c) j++;
            }
            const uint8_t *q = store + plan.painted[j]->at + (size_t)3 * ((size_t)gy * (size_t)t.w + (size_t)gx);
            if (colour_at(q) != c) p[0] = q[0], p[1] = q[1], p[2] = q[2];
        });
        return;
    }
    uint8_t b0 = (uint8_t)(colour >> 16), b1 = (uint8_t)(colour >> 8), b2 = (uint8_t)colour;
    each_mask_pixel(r, t, b, [&](uint8_t *p, int32_t, int32_t) { p[0] = b0, p[1] = b1, p[2] = b2; });
}
