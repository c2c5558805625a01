#pragma once
// The ways a pointer resting on a control goes from it, through the window
// system's road, for the tests of every control with a hover look: the
// control's own window tells of some of them, others only the program does
// (a window shown or moved over it, the activation lost). Each way leaves the
// pointer off the control; a window it brings up lives as long as what it
// returns.

#include <functional>
#include <memory>
#include <vector>

class FakeInputState;
class WinControl;

struct PointerRest {
    FakeInputState& input;
    WinControl& control;  // the window that gets the pointer's moves
    int x, y;             // where the pointer rests, in control's coordinates
    // One look of the control's poll at the cursor, as its timer's tick.
    std::function<void()> tick;
    // True while the control shows its hover look.
    std::function<bool()> looks;
    // Set by a way that brings the pointer back to rest on the control before
    // it goes (to leave one road alone) when the look did not come back.
    bool lookNotBack = false;
};

struct PointerWayOff {
    const char* name;
    std::function<std::shared_ptr<void>(PointerRest& rest)> go;
};

std::vector<PointerWayOff> PointerWaysOff();
