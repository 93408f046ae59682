// Which service the printhead page's action button runs: 4 printhead alignment, 6 printhead
// colour calibration, 7 linefeed calibration. The feature actions set it just before they show
// the page; only the page reads it. Used on the user-interface thread only.
#pragma once

extern int g_nServiceVariant;

// Stores the variant and answers it.
int SetServiceVariant(int variant);
