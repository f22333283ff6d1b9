// The exports as the host sees them: tesmor.def names each checked_<name>,
// which counts the call (call_serial) and goes on to the export itself. When
// the checks are off that is one compare, one branch and a jump, with the
// host's arguments left where they are on the stack; when they are on, the
// call goes through checked_call().
// The entries are written in assembly because a compiler copies the four
// arguments before it jumps on.
#include "check/check.h"

// Each export's number, where an entry can push it from.
#define TESMOR_ID_(name, form) extern "C" const int32_t check_id_##name = EX_##name;
TESMOR_EXPORTS(TESMOR_ID_)
#undef TESMOR_ID_

// The stack on the way in: the export, its number, the host's return
// address and the four arguments. The entry pops all of it, as stdcall does.
extern "C" int32_t __cdecl checked_entry(int32_t id, tesmor_export fn, const int32_t *args)
{
    return checked_call((export_id)id, fn, args[0], args[1], args[2], args[3]);
}

asm(".text\n"
    "    .p2align 4\n"
    "_checked_thunk:\n"
    "    movl (%esp), %ecx\n"
    "    movl 4(%esp), %edx\n"
    "    leal 12(%esp), %eax\n"
    "    pushl %eax\n"
    "    pushl %ecx\n"
    "    pushl %edx\n"
    "    call _checked_entry\n"
    "    addl $20, %esp\n"
    "    ret $16\n");

#define TESMOR_ENTRY_(name, form)                              \
    asm(".text\n"                                              \
        "    .p2align 4\n"                                     \
        "    .globl _checked_" #name "@16\n"                   \
        "_checked_" #name "@16:\n"                             \
        "    incl _call_serial\n"                              \
        "    cmpb $0, _checks_on\n"                            \
        "    jne 1f\n"                                         \
        "    jmp _" #name "@16\n"                              \
        "1:  pushl _check_id_" #name "\n"                      \
        "    pushl $_" #name "@16\n"                           \
        "    jmp _checked_thunk\n");
TESMOR_EXPORTS(TESMOR_ENTRY_)
#undef TESMOR_ENTRY_
