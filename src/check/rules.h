// The rules of the checks for script authors, one row each, documented in
// docs/checks.md: X(id, name, instead, fix). The name is the rule's stable
// ID, the one a finding prints; `instead` is what the library did in place
// of what the script meant; `fix` is a format of up to three longs, the
// numbers the finding hands it. The rows make the enum and the table
// findings.cpp writes lines from.
#pragma once
#include <cstdint>

// Keeps the ids and texts of the script checks in a single list that produces nothing by itself:
// code comes out only where a macro taking four arguments is passed in as X. Because the enum and
// the text table expand the same rows in the same order, an enumerator's value is also the index
// of its row. `fix` is a format, so its placeholders must be %ld, a literal percent sign must be
// doubled, and the finding's numbers must come in the order the text uses them: 2 and 5 given to
// ITEM_PAST_COUNT read "give title 2 a count of 5 or more".
#define CHECK_RULES(X)                                                                                               \
    X(INDEX_RANGE, "index-range", "the call painted nothing, changed nothing and returned 0",                        \
      "pass an index from 0 to 15")                                                                                  \
    X(NULL_SCREEN, "null-screen", "the call painted nothing and returned 0",                                         \
      "pass the screen record the host gives")                                                                       \
    X(NO_SCREEN, "no-screen", "the call painted nothing and returned 0",                                             \
      "make the current screen one the host has")                                                                    \
    X(NO_SOURCE, "no-source", "nothing was copied",                                                                  \
      "the offset counts from the current screen: for screen S write S - %ld")                                       \
    X(NULL_VARIABLE, "null-variable", "nothing was read from or written to it",                                      \
      "pass an array the script has made")                                                                           \
    X(NULL_RESULT, "null-result", "nothing was written", "pass a pointer to an int")                                 \
    X(NULL_BUFFER, "null-buffer", "the title was not copied", "pass a buffer of at least 260 bytes")                 \
    X(BEFORE_FIRST_FRAME, "before-first-frame", "nothing reacts to the pointer until the first z_aDDbT",             \
      "call z_mouse, z_bl_bt and z_aDDbT before the first window")                                                   \
    X(NO_FRAME_BEGIN, "no-frame-begin", "the earlier input was overwritten, unseen",                                 \
      "call z_aDDbT once in each frame, after its input")                                                            \
    X(POINTER_MID_FRAME, "pointer-mid-frame", "the outline's erase next frame misses where z_sentaku drew it",       \
      "send z_mouse and z_bl_bt before z_aDDbT, or after z_sentaku")                                                 \
    X(ERASE_TOO_LATE, "erase-too-late", "the erase painted over the windows already painted in this frame",          \
      "call z_sentakukuro right after z_aDDbT, before the first window")                                             \
    X(WINDOW_AFTER_OUTLINE, "window-after-outline", "the window covers the drag outline",                            \
      "paint every window before z_sentaku")                                                                         \
    X(DRAG_CALLS_MISSING, "drag-calls-missing",                                                                      \
      "the outline or the dragged window's old place was left on the screen",                                        \
      "call z_sentakukuro in every frame, right after z_aDDbT")                                                      \
    X(CONTENT_BEFORE_WINDOW, "content-before-window", "it was placed where the window stood last frame",             \
      "paint it after window %ld's z_mado")                                                                          \
    X(ITEM_BEFORE_TITLE, "item-before-title", "the title's open list is painted over it",                            \
      "call z_bUt for title %ld before its items")                                                                   \
    X(ITEM_PAST_COUNT, "item-past-count", "the item was handled outside the list the title painted",                 \
      "give title %ld a count of %ld or more in its z_bUt")                                                          \
    X(CALLED_TWICE, "called-twice", "both calls ran", "give each window and each title one call a frame")            \
    X(PRESS_REPEATED, "press-repeated", "the press counted again",                                                   \
      "send 512 only in the frame the button goes down, and z_bl_bt(0, 1) while it stays down")                      \
    X(CHOICE_NOT_CLEARED, "choice-not-cleared", "the item stays chosen",                                             \
      "call z_resetF_B(%ld, %ld) when the script acts on the choice")                                                \
    X(THEME_RANGE, "theme-range", "z_haiiro and z_haiiroi set no colour; panels keep the colour before them",        \
      "pass a theme from 0 to 3")                                                                                    \
    X(EMPTY_COPY, "empty-copy", "nothing was copied",                                                                \
      "give the block a size above 0 and a place on both screens")                                                   \
    X(OUTLINE_MISSING, "outline-missing",                                                                            \
      "no drag outline was drawn in it, and a drop moves the window only by the travel the latest z_sentaku kept",   \
      "call z_sentaku in every frame, after the last window")                                                        \
    X(FRAME_BEGUN_TWICE, "frame-begun-twice",                                                                        \
      "the pointer of the frame before was dropped: the erase of its outline goes by this frame's pointer and "      \
      "misses the outline once the pointer moved",                                                                   \
      "call z_aDDbT once a frame")                                                                                   \
    X(TOGGLE_SHARED, "toggle-shared", "the toggles share one state: a click on either turns on both faces",          \
      "give each toggle a slot of its own")                                                                          \
    X(HELD_CARRIES_PRESS, "held-carries-press",                                                                      \
      "the held value is read by its lowest bit alone: this 512 never counts as a press, and no button can be "      \
      "clicked by it",                                                                                               \
      "z_bl_bt(512, 1) in the frame the button goes down, z_bl_bt(0, 1) while it stays down, z_bl_bt(0, 0) when "    \
      "it is up")                                                                                                    \
    X(POSITION_FED_BACK, "position-fed-back", "the window walks by that step in every frame",                        \
      "pass the same x and y in every frame: the library adds the drops itself")                                     \
    X(NOT_A_SCREEN, "not-a-screen", "the call did nothing and returned 0",                                           \
      "pass the screen_ctx whose buffer_dc holds the screen's bitmap; an arg_stream goes only to a stream export")   \
    X(NOT_AN_ARG_STREAM, "not-an-arg-stream", "nothing was fetched; the call did nothing and returned 0",            \
      "pass the arg_stream, with all four fetch operations, to a stream export; a screen record goes only to a "     \
      "direct export")                                                                                               \
    X(SCREEN_LAYOUT, "screen-layout",                                                                                \
      "its pixels were taken for bottom-up 24-bit rows of 3 x size_x bytes: what was written or read is not where "  \
      "GDI shows it",                                                                                                \
      "make the screen a DIB section of size_x by size_y, 24 bits, a positive height and a width that is a "         \
      "multiple of 4; or paint it with z_line, z_boxf and z_gcopy, which go through GDI")

// The values are implicit and follow the row order: INDEX_RANGE is 0, NULL_SCREEN is 1, and
// SCREEN_LAYOUT, the last row, is 28. Inserting or moving a row renumbers those after it, which is
// harmless to code that uses the names but not to a number kept elsewhere; the quoted name is what
// stays the same for script authors. The enum is unscoped, so each id is visible without a prefix
// wherever this header is included, and a new id must not clash with another enumerator or with a
// macro from a system header.
enum rule_id {
// Takes all four columns because each row passes four arguments, but keeps only the id and drops
// the three texts; the comma after it separates the enumerators. A fifth column in the list would
// need a fifth parameter here and in every other macro handed to the list. Commas inside the
// quoted texts do not split an argument, and neighbouring literals without a comma between them
// join into one text, so a long text may run over several lines. The macro is needed for this one
// expansion and is undefined straight after it, which leaves the name free for includers.
#define CHECK_RULE_ENUM(id, name, instead, fix) id,
    // Expands to INDEX_RANGE, NULL_SCREEN, and so on to SCREEN_LAYOUT, each with its comma, so the
    // enumerator that follows continues the numbering. RULE_COUNT must therefore stay last and
    // without a value of its own: with 29 rows numbered 0 to 28 it comes out as 29, the size an
    // array indexed by rule needs, and it grows by itself when a row is added. It is a count and
    // not a rule, so it has no texts. A row added to the list needs a trailing backslash on each
    // line but the list's last, or the rows below it fall out of the macro.
    CHECK_RULES(CHECK_RULE_ENUM)
#undef CHECK_RULE_ENUM
        RULE_COUNT
};

// The rules that look at a call alone, made before its effect on the frame
// order is noted (the frame order's own rules are order.cpp's). `error` is
// the host error a stream call found pending, which made it do nothing.
void check_this_call(int32_t error);
