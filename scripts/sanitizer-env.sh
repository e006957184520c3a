# Sourced by sanitize.sh and fuzz.sh: how the sanitizer builds report.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# allocator_may_return_null: a request the machine cannot meet fails as it would
#   with glibc (Qt's readers size buffers from file content and cope with that).
# intercept_strstr=0: GLib's g_strsplit calls strstr once per field, and the
#   interceptor measures the whole rest of the string each time (quadratic).
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:intercept_strstr=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:halt_on_error=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:report_error_type=1"
export LSAN_OPTIONS="suppressions=$here/tests/sanitize/lsan.supp:print_suppressions=0"
export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer-16 || true)}"
