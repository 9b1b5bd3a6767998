// Whether this build runs under a memory-watching sanitizer. Code that keeps
// freed memory for reuse (pools, kept blocks) turns that off under one, so that
// the sanitizer still sees each allocation on its own and every use after free.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kUnderMemorySanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kUnderMemorySanitizer = true;
#else
inline constexpr bool kUnderMemorySanitizer = false;
#endif
#else
inline constexpr bool kUnderMemorySanitizer = false;
#endif
