// Waits and the tick count, through the machine's clock.
#pragma once

#include "win/types.h"

inline constexpr DWORD INFINITE = 0xFFFFFFFF;

void Sleep(DWORD milliseconds);
// Milliseconds since the machine started, wrapping at 2^32 as on Windows.
DWORD GetTickCount();
