#pragma once
// The end of a hover look that the control's own windows do not tell. A
// control's poll of the pointer sleeps while the pointer rests on it, and its
// leave events say only where the pointer went inside its window; what else
// takes the pointer from it reaches it here: a window of the program shown or
// activated under the pointer (the control's own box opened over it), the
// pointer moving anywhere in the program off the control, the control's window
// losing the pointer (another program's window over it, a modal window of the
// program blocking it) or the activation.
//
// While some control is followed one filter of the application's events
// looks at those events as they come; it has no timer and wakes nothing.

#include <functional>
#include <memory>

class WinControl;

class HoverWatch {
public:
    // lost runs once the pointer is found off the followed control; the watch
    // has stopped by then. It may destroy the watch and the control.
    explicit HoverWatch(std::function<void()> lost);
    // Stops; lost does not run.
    ~HoverWatch();
    HoverWatch(const HoverWatch&) = delete;
    HoverWatch& operator=(const HoverWatch&) = delete;

    // Follows control (its window and those inside it), replacing the one
    // followed before; a control without a window is not followed. A control
    // that is destroyed while followed is let go without lost.
    void Follow(WinControl& control);
    void Stop();
    bool Following() const;

    struct Entry;

private:
    std::function<void()> lost_;
    std::shared_ptr<Entry> entry_;
};
