// Where compilers differ: whether a native 128-bit unsigned integer exists,
// and how a function is kept out of line.
#pragma once

// CONIO_NATIVE_UINT128 is 1 where the compiler has unsigned __int128 and the
// build does not ask for the portable multiply (CONIO_PORTABLE_MULTIPLY).
#if defined(__SIZEOF_INT128__) && !defined(CONIO_PORTABLE_MULTIPLY)
#define CONIO_NATIVE_UINT128 1
#else
#define CONIO_NATIVE_UINT128 0
#endif

// Keeps a function out of line where the compiler knows how; elsewhere the
// function is only a hint away from being inlined, which changes speed,
// never results.
#if defined(_MSC_VER)
#define CONIO_NOINLINE __declspec(noinline)
#elif defined(__GNUC__) || defined(__clang__)
#define CONIO_NOINLINE __attribute__((noinline))
#else
#define CONIO_NOINLINE
#endif
