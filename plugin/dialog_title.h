// The one rule by which a dialog's title taken from a feature label loses its accelerator
// marker: the text before the first "(&" when there is one, else the text without any '&'.
#pragma once

#include "fw/string.h"

CString DialogTitleFromLabel(const CString& label);
