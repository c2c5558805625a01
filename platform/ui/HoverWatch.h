#pragma once
// The end of a hover look that the control's own windows do not tell, and
// its way back under a resting pointer. A control's poll of the pointer
// sleeps while the pointer rests on it, and its leave events say only where
// the pointer went inside its window; what else takes the pointer from it
// reaches it here: a window of the program shown or activated under the
// pointer (the control's own box opened over it), the pointer moving off the
// control in its window, the control's window losing the pointer (another
// program's window over it, a modal window of the program blocking it) or
// the program losing the activation.
//
// A look ended so waits for the pointer: when the control's window is entered
// again (the window over it gone) or unblocked (a modal window gone), or the
// program is activated again, the watch looks whether the pointer rests on the
// control (its window on top there) and hands it back. A move in the control's
// window off the control ends the wait: from there only a move brings the
// pointer back, and that reaches the control itself.
//
// While some control is followed or waited for, one filter of the
// application's events looks at those events as they come; it has no timer
// and wakes nothing.

#include <functional>
#include <memory>

class WinControl;

class HoverWatch {
public:
    // lost runs once the pointer is found off the followed control: the
    // control ends its look and the watch waits for the pointer. back(x, y)
    // runs when the pointer is found resting on the control again, at its
    // client point (x, y): the control shows its look and follows again
    // (Follow), without a poll, since the pointer rests. Either may destroy the
    // watch and the control.
    HoverWatch(std::function<void()> lost, std::function<void(int x, int y)> back);
    // Stops; neither runs.
    ~HoverWatch();
    HoverWatch(const HoverWatch&) = delete;
    HoverWatch& operator=(const HoverWatch&) = delete;

    // Follows control (its window and those inside it), replacing the one
    // followed or waited for before; a control without a window is not
    // followed. A control that is destroyed meanwhile is let go silently.
    void Follow(WinControl& control);
    // Neither follows nor waits: the control saw the pointer off it itself.
    void Stop();
    // True while following (the look is on), false while waiting or stopped.
    bool Following() const;

    struct Entry;

private:
    std::function<void()> lost_;
    std::function<void(int, int)> back_;
    std::shared_ptr<Entry> entry_;
};
