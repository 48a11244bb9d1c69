#pragma once
// clang's Thread Safety Analysis attributes (-Wthread-safety). Under other compilers they expand to
// nothing. LUM_GUARDED_BY(m) on a member: read and written only with m held. LUM_REQUIRES(m) on a
// function: its callers hold m. Members read without their lock on purpose (atomics, values set once
// before the threads start) say so in their comment instead. The rules: docs/threading.md.

#if defined(__clang__)
#define LUM_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define LUM_THREAD_ANNOTATION(x)
#endif

#define LUM_CAPABILITY(name) LUM_THREAD_ANNOTATION(capability(name))
#define LUM_SCOPED_CAPABILITY LUM_THREAD_ANNOTATION(scoped_lockable)
#define LUM_GUARDED_BY(x) LUM_THREAD_ANNOTATION(guarded_by(x))
#define LUM_PT_GUARDED_BY(x) LUM_THREAD_ANNOTATION(pt_guarded_by(x))
#define LUM_ACQUIRED_BEFORE(...) LUM_THREAD_ANNOTATION(acquired_before(__VA_ARGS__))
#define LUM_ACQUIRED_AFTER(...) LUM_THREAD_ANNOTATION(acquired_after(__VA_ARGS__))
#define LUM_REQUIRES(...) LUM_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define LUM_REQUIRES_SHARED(...) LUM_THREAD_ANNOTATION(requires_shared_capability(__VA_ARGS__))
#define LUM_ACQUIRE(...) LUM_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define LUM_ACQUIRE_SHARED(...) LUM_THREAD_ANNOTATION(acquire_shared_capability(__VA_ARGS__))
#define LUM_RELEASE(...) LUM_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define LUM_RELEASE_SHARED(...) LUM_THREAD_ANNOTATION(release_shared_capability(__VA_ARGS__))
#define LUM_TRY_ACQUIRE(...) LUM_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define LUM_EXCLUDES(...) LUM_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define LUM_ASSERT_CAPABILITY(x) LUM_THREAD_ANNOTATION(assert_capability(x))
#define LUM_RETURN_CAPABILITY(x) LUM_THREAD_ANNOTATION(lock_returned(x))
#define LUM_NO_THREAD_SAFETY_ANALYSIS LUM_THREAD_ANNOTATION(no_thread_safety_analysis)
