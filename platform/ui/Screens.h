#pragma once
// The screens' work areas (the screen less task bars and docks), in screen
// coordinates, for placing windows where they can be seen.

#include "platform/ui/UiTypes.h"

#include <vector>

// Every screen's work area, the primary screen's first; empty without an
// application object or a screen.
std::vector<RectInfo> GetScreenWorkAreas();
