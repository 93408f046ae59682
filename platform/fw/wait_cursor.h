// The framework's wait cursor: the hourglass from construction until destruction (or Restore),
// then the cursor that was there before. Waits inside waits end in the reverse order.
#pragma once

#include "win/types.h"

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Shows the wait cursor again (after a box that changed it, say).
    void Restore();

private:
    HCURSOR previous_;
};
