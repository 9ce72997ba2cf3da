#pragma once
// Counts every heap allocation the process makes while it is linked in: malloc, calloc, realloc,
// aligned_alloc, posix_memalign, memalign, valloc, pvalloc and every form of operator new (plain,
// array, nothrow, aligned, sized). Each call counts once: the replacements take memory from the C
// library's own allocator directly, so operator new is not counted a second time as a malloc.

namespace ib::bench {

/// Allocations so far (all threads).
long long Allocations();
/// While armed, every counted allocation calls AllocationWhileArmed: a debugger's breakpoint there
/// shows what allocates in the measured frames only (gdb -ex "break ib::bench::AllocationWhileArmed").
void ArmAllocationBreak(bool armed);
void AllocationWhileArmed();
/// Makes one allocation of each counted kind and returns the kinds the counter missed ("" when none
/// were missed), so a figure is never printed from a counter that lost its hooks.
const char* MissedAllocationKinds();

}  // namespace ib::bench
