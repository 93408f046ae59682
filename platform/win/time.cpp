// Sleep and GetTickCount over the machine's clock.
#include "win/time.h"

#include "machine/machine.h"
#include "win/thread.h"

void Sleep(DWORD milliseconds) {
    machine::Clock& clock = machine::current().clock();
    if (clock.is_virtual()) win::settle_workers();
    clock.sleep_ms(milliseconds);
}

DWORD GetTickCount() { return static_cast<DWORD>(machine::current().clock().now_ms()); }
