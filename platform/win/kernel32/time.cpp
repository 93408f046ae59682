// Sleep and GetTickCount over the machine's clock.
#include "win/kernel32/time.h"

#include "machine/machine.h"

void Sleep(DWORD milliseconds) { machine::current().clock().sleep_ms(milliseconds); }

DWORD GetTickCount() { return static_cast<DWORD>(machine::current().clock().now_ms()); }
