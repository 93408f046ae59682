// The cleaning of the printheads (CVes4) or ink cartridges (CVes2): up to three escalating stages,
// each followed by a pause and a printed result page, with a step dialog before and after each.
#pragma once

class AWorkbayHost;
class CVes;

enum class CleaningKind { printheads, cartridges };

// Runs the whole cleaning for `service`, made for the CLEAN feature with `host` and `section`;
// answers the result of the last level request made, false when none was made.
bool RunCleaning(CVes& service, AWorkbayHost* host, const char* section, CleaningKind kind);
