#pragma once
// The save page's record in a profile: the six members (folder, restart numbering, frames, hours, minutes,
// seconds), the flag "page window present" and, when it is set, the texts and check states of eighteen
// controls (the prefix, the four series edits, the selected format, twelve check boxes and radio buttons).

#include "core/save_page_state.h"

namespace lum {

class ArchiveReader;
class ArchiveWriter;

// Writes the record (without its class preamble); the control values only when the page has a window.
void WriteSavePageRecord(ArchiveWriter& out, const SavePageState& state, bool pageHasWindow);

// Reads the record into `state` value by value, so that a failure part-way (an ArchiveError) leaves the
// values read so far in it, counted in `valuesRead`. The control values are taken into `state` only when
// `applyControls` (the page has a window); otherwise they are read and dropped. Texts of the series edits
// set their numbers as a user's typing does, and a stored format selects the entry it begins.
void ReadSavePageRecord(ArchiveReader& in, SavePageState& state, bool applyControls, int& valuesRead);

}  // namespace lum
