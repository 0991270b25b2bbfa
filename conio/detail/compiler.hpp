// Where compilers differ: whether a native 128-bit unsigned integer exists,
// and how a function is kept out of line or always inlined. These names
// are conio's own: conio/compiled_format.hpp removes them again at its end,
// so that a program that includes it does not see them.
#ifndef CONIO_DETAIL_COMPILER_HPP
#define CONIO_DETAIL_COMPILER_HPP

// CONIO_NATIVE_UINT128 is 1 where the compiler has unsigned __int128 and the
// build does not ask for the portable multiply (CONIO_PORTABLE_MULTIPLY).
//
// The two kinds of 128-bit arithmetic give two different definitions of
// the same inline code, so everything whose definition depends on the
// kind lives in an inline namespace named after it (CONIO_WIDE): a
// program built with the other kind gets other names, never a second
// definition of the same one.
#if defined(__SIZEOF_INT128__) && !defined(CONIO_PORTABLE_MULTIPLY)
#define CONIO_NATIVE_UINT128 1
#define CONIO_WIDE wide_native
#else
#define CONIO_NATIVE_UINT128 0
#define CONIO_WIDE wide_portable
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

// Inlines a function wherever the compiler knows how: for the small steps
// of the formatter's hot path, which the compiler's own weighing leaves
// out of line.
#if defined(_MSC_VER)
#define CONIO_ALWAYS_INLINE __forceinline
#elif defined(__GNUC__) || defined(__clang__)
#define CONIO_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define CONIO_ALWAYS_INLINE inline
#endif

#endif  // CONIO_DETAIL_COMPILER_HPP
