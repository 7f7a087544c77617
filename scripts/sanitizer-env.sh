# Sanitizer settings for every script that runs the instrumented build.
# Sourced, not run; keeps whatever the caller has already set.
#
# intercept_tls_get_addr=0: gcc 12's leak checker guesses the bounds of a
# thread's dynamic TLS block from a header that glibc no longer writes. For
# the embedded database engine's threads it records garbage ranges, and when
# such a thread is still alive at exit the checker crashes scanning them
# ("Tracer caught signal 11"). Memory held only in dynamic TLS belongs to the
# engine, whose allocations are suppressed anyway.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
