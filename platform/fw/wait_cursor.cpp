/*
 * Swaps in the system's wait cursor and keeps what SetCursor answers, the cursor it displaced, for
 * the destructor to set again.
 */
#include "fw/wait_cursor.h"

#include "win/user32/message_box.h"

CWaitCursor::CWaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}

CWaitCursor::~CWaitCursor() { SetCursor(previous_); }

// previous_ is left alone, so the destructor still returns to the cursor from before construction.
void CWaitCursor::Restore() { SetCursor(LoadCursorA(nullptr, IDC_WAIT)); }
