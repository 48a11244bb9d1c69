// Placeholder until live view lands: every start fails cleanly.
#include "imaging/view_finder.h"

class ViewFinderImpl {};

ViewFinder::ViewFinder(LastError&) {}
ViewFinder::~ViewFinder() = default;
bool ViewFinder::Start(HWND, prHandle) { return false; }
bool ViewFinder::Stop() { return false; }
bool ViewFinder::Running() const { return false; }
