// The exports as the host sees them: tesmor.def names each checked_<name>,
// which counts the call (call_serial), notes which export it is
// (call_export), calls the export itself and, on the
// way out, makes what the call's colours still owe (draw/color.cpp). When
// the checks are off that is a compare, a branch, the four arguments pushed
// again and a call; when they are on, the call goes through checked_call().
// The entries are written in assembly: each passes the host's four
// arguments on as they are, whatever the export takes them for, at the cost
// of a few instructions.
#include "check/check.h"

// Each export's number, where an entry can push it from.
#define TESMOR_ID_(name, form) extern "C" const int32_t check_id_##name = EX_##name;
TESMOR_EXPORTS(TESMOR_ID_)
#undef TESMOR_ID_

// The stack on the way in: the export, its number, the host's return
// address and the four arguments. The entry pops all of it, as stdcall does.
// checked_call makes the call's colours itself, before it judges the call.
extern "C" int32_t __cdecl checked_entry(int32_t id, tesmor_export fn, const int32_t *args)
{
    return checked_call((export_id)id, fn, args[0], args[1], args[2], args[3]);
}

// Sections: GCC writes a file's top-level asm first, right after its own
// ".text" and before any function or data, and names the section again
// before each function or datum that follows. These blocks switch to .text
// and end in it, so what GCC believes the current section to be is what it
// is. The section stack (.pushsection, .popsection, .previous) is ELF's: the
// assembler for PE-COFF has none.
//
// Unwinding: each entry states its frame in CFI, so a debugger walks from a
// stop inside checked_call() or an export back through the entry to the
// host. On the way in the CFA is %esp + 4 with the return address below it;
// every push moves it by 4.
asm(".text\n"
    "    .p2align 4\n"
    "    .def _checked_thunk; .scl 3; .type 32; .endef\n"
    "_checked_thunk:\n"
    "    .cfi_startproc\n"
    "    .cfi_def_cfa_offset 12\n"  // the export and its number lie above the return address
    "    movl (%esp), %ecx\n"
    "    movl 4(%esp), %edx\n"
    "    leal 12(%esp), %eax\n"
    "    pushl %eax\n"
    "    .cfi_adjust_cfa_offset 4\n"
    "    pushl %ecx\n"
    "    .cfi_adjust_cfa_offset 4\n"
    "    pushl %edx\n"
    "    .cfi_adjust_cfa_offset 4\n"
    "    call _checked_entry\n"
    "    addl $20, %esp\n"
    "    .cfi_adjust_cfa_offset -20\n"
    "    ret $16\n"
    "    .cfi_endproc\n");

// With the checks off an entry calls the export with the host's four
// arguments pushed again, and on its way out makes the colours the call set
// and has not made yet (draw/color.cpp), saving the result.
#define TESMOR_ENTRY_(name, form)                                  \
    asm(".text\n"                                                  \
        "    .p2align 4\n"                                         \
        "    .globl _checked_" #name "@16\n"                       \
        "    .def _checked_" #name "@16; .scl 2; .type 32; .endef\n" \
        "_checked_" #name "@16:\n"                                 \
        "    .cfi_startproc\n"                                     \
        "    incl _call_serial\n"                                  \
        "    movl $_" #name "@16, _call_export\n"                  \
        "    cmpb $0, _checks_on\n"                                \
        "    jne 1f\n"                                             \
        "    pushl 16(%esp)\n"                                     \
        "    .cfi_adjust_cfa_offset 4\n"                           \
        "    pushl 16(%esp)\n"                                     \
        "    .cfi_adjust_cfa_offset 4\n"                           \
        "    pushl 16(%esp)\n"                                     \
        "    .cfi_adjust_cfa_offset 4\n"                           \
        "    pushl 16(%esp)\n"                                     \
        "    .cfi_adjust_cfa_offset 4\n"                           \
        "    call _" #name "@16\n"                                 \
        "    .cfi_adjust_cfa_offset -16\n"                         \
        "    cmpb $0, _colours_pending\n"                          \
        "    jne 2f\n"                                             \
        "    ret $16\n"                                            \
        "2:  pushl %eax\n"                                         \
        "    .cfi_adjust_cfa_offset 4\n"                           \
        "    call _colours_commit_all\n"                           \
        "    popl %eax\n"                                          \
        "    .cfi_adjust_cfa_offset -4\n"                          \
        "    ret $16\n"                                            \
        "1:  pushl _check_id_" #name "\n"                          \
        "    .cfi_adjust_cfa_offset 4\n"                           \
        "    pushl $_" #name "@16\n"                               \
        "    .cfi_adjust_cfa_offset 4\n"                           \
        "    jmp _checked_thunk\n"                                 \
        "    .cfi_endproc\n");
TESMOR_EXPORTS(TESMOR_ENTRY_)
#undef TESMOR_ENTRY_
