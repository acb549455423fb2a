// ZORGetEnv: reads one variable of the process environment.
//
// Returns the value as null-terminated 8-bit text, or null when the variable is
// not set; a variable set to the empty text gives "" (not null). The pointer is
// valid until the environment next changes or, on Windows, until the same
// thread calls ZORGetEnv again.
#pragma once

#include "ZORFoundationExport.h"

ZOR_FOUNDATION_API const char* ZORGetEnv(const char* name);
