#pragma once

// Whether this build runs under the address sanitizer (GCC says so with a
// macro, clang with a feature test). Code that keeps memory of its own (a
// pool, a memory check) yields to the sanitizer's heap in such builds.
#if defined(__SANITIZE_ADDRESS__)
#define NUKO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NUKO_ADDRESS_SANITIZER 1
#endif
#endif

namespace nuko {

#ifdef NUKO_ADDRESS_SANITIZER
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace nuko
