// The address sanitizer's defaults for every fuzz target. Half of a tree-building target's time
// went to recording a stack for each allocation and to recycling a quarantine of 256 MB; an
// input allocates far less than the smaller quarantine, so a use after free within it is still
// caught. To see where a reported block was allocated and freed, run the found input again
// with ASAN_OPTIONS=malloc_context_size=30, which overrides these.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=0:quarantine_size_mb=4";
}
