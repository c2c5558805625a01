#pragma once
// The ways a pointer resting on a control goes from it, and the ways it comes
// back to rest on it with no move, through the window system's road, for the
// tests of every control with a hover look: the control's own window tells of
// some of them, others only the program does (a window shown over it, the
// activation lost, a modal window blocking it). Each way off takes the
// pointer from the control as the program can see it; a window it brings up
// lives as long as what it returns. Each way back ends with the pointer where
// it rested and nothing over it: the look must be on again, the poll asleep.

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
    // Set by a way back to whether the look was on while the pointer was away.
    bool lookMeanwhile = false;
};

struct PointerWayOff {
    const char* name;
    std::function<std::shared_ptr<void>(PointerRest& rest)> go;
};

std::vector<PointerWayOff> PointerWaysOff();

struct PointerWayBack {
    const char* name;
    bool keeps;  // the look stays on meanwhile (nothing came over the pointer)
    std::function<void(PointerRest& rest)> go;
};

std::vector<PointerWayBack> PointerWaysBack();
