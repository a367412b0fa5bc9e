/// @file
/// Marks what the library exports. Every public header wraps its
/// declarations in GRUMBO_API_BEGIN ... GRUMBO_API_END; the library itself is
/// built with hidden visibility, so a shared build exports exactly the
/// declarations of its public headers and nothing of its internals.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define GRUMBO_API_BEGIN _Pragma("GCC visibility push(default)")
#define GRUMBO_API_END _Pragma("GCC visibility pop")
#else
#define GRUMBO_API_BEGIN
#define GRUMBO_API_END
#endif
