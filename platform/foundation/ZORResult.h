// Result codes shared by the foundation, the host services and the library.
//
// HRESULT is a signed integer of exactly 32 bits. Windows defines it (as a 32-bit
// long) together with the S_ and E_ codes; elsewhere it is an int, never a long:
// on a 64-bit system a long holding 0x80004005 would be positive and turn every
// failure into a success. A result is a success when it is not negative.
#pragma once

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  include <windows.h>
#else
#  include <cstdint>
typedef std::int32_t HRESULT;
#  define S_OK (static_cast<HRESULT>(0))
#  define S_FALSE (static_cast<HRESULT>(1))
#  define E_FAIL (static_cast<HRESULT>(0x80004005U))
#  define E_INVALIDARG (static_cast<HRESULT>(0x80070057U))
#  define E_OUTOFMEMORY (static_cast<HRESULT>(0x8007000EU))
#  define E_NOINTERFACE (static_cast<HRESULT>(0x80004002U))
#  define E_NOTIMPL (static_cast<HRESULT>(0x80004001U))
#  define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#  define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#endif

static_assert(sizeof(HRESULT) == 4, "HRESULT must be a 32-bit integer");
static_assert(static_cast<HRESULT>(-1) < 0, "HRESULT must be signed");
