// Script values are 32-bit two's complement ints, and so is every sum the
// library makes of them: these helpers wrap instead of overflowing, so no
// coordinate a script passes can lead to undefined behaviour.
#pragma once
#include <cstdint>

constexpr int32_t wadd(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
constexpr int32_t wsub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
constexpr int32_t wmul(int32_t a, int32_t b) { return (int32_t)((uint32_t)a * (uint32_t)b); }
constexpr int32_t wneg(int32_t a) { return (int32_t)(0u - (uint32_t)a); }
// a << n, with the bits pushed out past bit 31 lost.
constexpr int32_t wshl(int32_t a, unsigned n) { return (int32_t)((uint32_t)a << (n & 31u)); }
