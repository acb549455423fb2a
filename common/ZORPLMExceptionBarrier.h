// The barrier that keeps every exception inside the library: an exported
// function runs its body through ZORPLMGuarded, which turns an exception into
// a result code (E_OUTOFMEMORY when memory ran out, E_FAIL otherwise) or into
// the given fallback for functions that return a boolean.
#pragma once

#include <new>

#include "ZORResult.h"

template <class Body>
HRESULT ZORPLMGuarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

template <class Result, class Body>
Result ZORPLMGuardedValue(Result fallback, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}
