#pragma once
// A user's hand on the program's input box, for window tests: the box waits
// in its own loop, so what the user does is queued before it opens.

#include "controls/CenWuAnNiu1.h"
#include "grid/CenWuShuRuKuangLei.h"
#include "tests/support/input/TestInput.h"

#include <functional>

// Runs action once the input box is on the screen.
inline void WhenInputBoxShown(std::function<void()> action) {
    TestInput::PostZeroTimer([action] {
        if (InputBox().IsWindowVisible()) action();
        else WhenInputBoxShown(action);
    });
}

// A left click on the button.
inline void PressButton(CenWuAnNiu1& button) {
    TestInput::MouseDown(button.surface, TestInput::Left, 4, 4);
    TestInput::MouseUp(button.surface, TestInput::Left, 4, 4);
}
