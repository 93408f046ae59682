// The ink-order text that the "OVERWRITEINI" command writes into the host's configuration file,
// and how a text written by an earlier run is found and replaced there.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The text for the cartridges' part numbers in list order, with "\n" line ends (a text-mode
// write makes them CR LF): the "[InkOrderParts]" list, then the sections of the first four
// cartridges as black, yellow, magenta and cyan.
std::string InkOrderText(const std::vector<std::string>& partNumbers);

// The file's bytes with `text` (as InkOrderText gives it) in place of the first ink-order text
// that the command wrote there before, byte for byte in CR LF form, and without any later one;
// a text that a failed write cut short at the end of the file counts as one once its first line
// is whole. Nothing when the file holds no such text.
std::optional<std::string> ReplaceInkOrderText(const std::string& file, const std::string& text);
