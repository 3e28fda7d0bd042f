// Only read by the sanitizers. libsecret keeps a few bytes per item proxy it creates (inside
// g_async_initable_new_async) and never frees them; they are not this program's leaks. Glib is
// built without frame pointers, so allocations are unwound fully for the match to see libsecret.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libsecret-1.so\n";
}
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
