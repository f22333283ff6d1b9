// Where findings go: the file TESMOR_CHECK names, or else the debug output;
// and the line each finding is written as.
#include "check/findings.h"

#include <cstdarg>
#include <cstring>

#include "check/check.h"
#include "check/order.h"
#include "check/relay.h"
#include "check/repeats.h"
#include "inspect/inspect.h"

// The relay is on for the checks and for the inspector; findings are made
// only for the checks.
bool checks_on;
bool findings_on;

static HANDLE out_file = INVALID_HANDLE_VALUE;  // else OutputDebugStringA
static char line[768];

static void emit(const char *text)
{
    if (inspect_on) inspect_finding(text);
    if (out_file != INVALID_HANDLE_VALUE) {
        DWORD n = 0;
        WriteFile(out_file, text, (DWORD)strlen(text), &n, nullptr);
    } else {
        OutputDebugStringA(text);
    }
}

void check_load()
{
    char value[MAX_PATH] = "";
    checks_on = inspect_on;
    DWORD n = GetEnvironmentVariableA("TESMOR_CHECK", value, sizeof value);
    // Unset, empty or 0: off. 0 is how a script's launcher says "no checks".
    if (n == 0 || n >= sizeof value || strcmp(value, "0") == 0) return;
    checks_on = findings_on = true;
    if (strcmp(value, "1") == 0) return;
    out_file = CreateFileA(value, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out_file == INVALID_HANDLE_VALUE) {
        snprintf(line, sizeof line, "tesmor: checks: cannot open %s (error %lu); findings go to the debug output\n",
                 value, GetLastError());
        emit(line);
    }
}

void check_unload()
{
    if (out_file != INVALID_HANDLE_VALUE) CloseHandle(out_file);
    out_file = INVALID_HANDLE_VALUE;
}

// ---- a finding's line ---------------------------------------------------------------------------

static const char *const export_names[] = {
#define TESMOR_EXPORT_NAME_(name, form) #name,
    TESMOR_EXPORTS(TESMOR_EXPORT_NAME_)
#undef TESMOR_EXPORT_NAME_
};
static_assert(sizeof export_names / sizeof *export_names == EXPORT_COUNT);

// Each rule's row of CHECK_RULES.
static const struct {
    const char *name;
    const char *instead;
    const char *fix;
} rules[] = {
#define CHECK_RULE_ROW(id, name, instead, fix) {name, instead, fix},
    CHECK_RULES(CHECK_RULE_ROW)
#undef CHECK_RULE_ROW
};

// A rule's name is its id in lower case, words joined by '-': the two are
// written side by side in each row, and held to each other here.
static constexpr bool name_of_id(const char *id, const char *name)
{
    for (; *id || *name; id++, name++)
        if (*name != (*id == '_' ? '-' : *id >= 'A' && *id <= 'Z' ? *id - 'A' + 'a' : *id)) return false;
    return true;
}
#define CHECK_RULE_NAMED(id, name, instead, fix) static_assert(name_of_id(#id, name), #id "'s name is not " name);
CHECK_RULES(CHECK_RULE_NAMED)
#undef CHECK_RULE_NAMED

void finding(rule_id rule, int32_t index, nums fix, const char *fmt, ...)
{
    int32_t more = 0;
    uint32_t key = 1u + (uint32_t)rule * 65536u + (uint32_t)watched.id * 256u + ((uint32_t)index & 0xFFu);
    if (!report_now(key, frame_now(), more)) return;
    int w = snprintf(line, sizeof line, "tesmor: frame %ld, call %ld: %s(", (long)frame_now(), (long)call_now(),
                     export_names[watched.id]);
    w += describe_args(line + w, sizeof line - (size_t)w);
    w += snprintf(line + w, sizeof line - (size_t)w, "): %s ", rules[rule].name);
    if (w < (int)sizeof line) {
        va_list what;
        va_start(what, fmt);
        w += vsnprintf(line + w, sizeof line - (size_t)w, fmt, what);
        va_end(what);
    }
    if (w < (int)sizeof line) w += snprintf(line + w, sizeof line - (size_t)w, "; %s; ", rules[rule].instead);
    if (w < (int)sizeof line) w += snprintf(line + w, sizeof line - (size_t)w, rules[rule].fix, fix.a, fix.b, fix.c);
    if (more > 0 && w < (int)sizeof line)
        w += snprintf(line + w, sizeof line - (size_t)w, " (and %ld times more since the last report)", (long)more);
    if (w >= (int)sizeof line - 1) w = (int)sizeof line - 2;
    line[w] = '\n';
    line[w + 1] = 0;
    emit(line);
}
