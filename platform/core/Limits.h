#pragma once
// Limits on what outside input may make the program hold. Every buffer fed
// from the network or from files we did not write has its limit here.

#include <cstdint>

// Largest HTTP reply body kept; a transfer that goes past it fails.
inline constexpr int64_t kMaxResponseBodyBytes = 64LL * 1024 * 1024;
// HTTP redirects followed by one transfer before it fails.
inline constexpr int kMaxHttpRedirects = 10;
// Response header lines kept per transfer (all redirects together).
inline constexpr int kMaxResponseHeaderLines = 1000;
