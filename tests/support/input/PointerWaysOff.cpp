/*
 * Builds two tables of named cases for the hover tests: ways for the pointer to leave a control it
 * rests on, and ways for that rest to be interrupted and then resumed. Each case gets the
 * PointerRest and drives windows, activation and the pointer through TestInput, calling r.tick()
 * between steps. Windows made here are placed so that their client point (40, 30) falls on the
 * given screen point. A case of the first table returns whatever must stay alive while the test
 * checks (a window, a list of windows, or null). A case of the second table has closed its windows
 * by the time it returns and stores r.looks() in lookMeanwhile while the interruption lasts.
 */
#include "tests/support/input/PointerWaysOff.h"

#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/TestInput.h"

#include "platform/os/ShellServices.h"
#include "platform/ui/WinForm.h"

#include <QWidget>

namespace {

// A window of the program around the screen point (x, y), shown and active.
std::shared_ptr<WinForm> WindowAt(int x, int y) {
    auto form = std::make_shared<WinForm>();
    // The window is 160 by 90 and placed 40 left of and 30 above the point; for (500, 300) it
    // spans 460..620 by 270..360.
    form->Move(x - 40, y - 30, 160, 90);
    if (form->CreateForm()) TestInput::ShowAndActivate(*form);
    return form;
}

// The same window modal, as the program's boxes are: its other windows take
// no input while it is up.
std::shared_ptr<WinForm> ModalWindowAt(int x, int y) {
    auto form = std::make_shared<WinForm>();
    form->Move(x - 40, y - 30, 160, 90);
    // When the form cannot be made, the unmade form is returned and the case continues without a
    // box.
    if (!form->CreateForm()) return form;
    // Modality is taken when the window is shown: a form is shown once made.
    QWidget* window = form->NativeWidget()->window();
    window->hide();
    window->setWindowModality(Qt::ApplicationModal);
    TestInput::ShowAndActivate(*form);
    return form;
}

PointInfo OnScreen(const PointerRest& r, int x, int y) { return r.control.ClientToScreen(PointInfo{x, y}); }

// A screen point well away from the control.
PointInfo Away(const PointerRest& r) { return OnScreen(r, r.control.GetClientWidth() + 400, r.y); }

// Another window of the program far off and active, the pointer back to rest on
// the control: the control's window has lost the activation already.
std::shared_ptr<WinForm> ActiveWindowElsewhere(PointerRest& r) {
    // The window at (2000, 2000) lies far from the control and is activated, taking the activation
    // from the control's window.
    std::shared_ptr<WinForm> window = WindowAt(2000, 2000);
    // The step to r.x + 1 and back moves the pointer, so it lands on the rest point again through
    // a real change of position.
    TestInput::PointerTo(r.input, r.control, r.x + 1, r.y);
    TestInput::PointerTo(r.input, r.control, r.x, r.y);
    r.tick();
    r.tick();
    // When the control no longer looks after the other window has taken the activation, the case
    // records that in lookNotBack.
    if (!r.looks()) r.lookNotBack = true;
    return window;
}

}  // namespace

std::vector<PointerWayOff> PointerWaysOff() {
    return {
        {"a window of the program shown over it, another one being active",
         [](PointerRest& r) -> std::shared_ptr<void> {
             // Both windows are held in one list, so returning the list keeps both open for as
             // long as the caller keeps it.
             auto windows = std::make_shared<std::vector<std::shared_ptr<WinForm>>>();
             windows->push_back(ActiveWindowElsewhere(r));
             const PointInfo p = OnScreen(r, r.x, r.y);
             windows->push_back(WindowAt(p.X, p.Y));
             return windows;
         }},
        {"a window of the program shown over it and activated",
         [](PointerRest& r) -> std::shared_ptr<void> {
             const PointInfo p = OnScreen(r, r.x, r.y);
             return WindowAt(p.X, p.Y);
         }},
        {"another program's window over it",
         [](PointerRest& r) -> std::shared_ptr<void> {
             TestInput::PointerCoveredAsTheWindowSystemDoes(r.control);
             return nullptr;
         }},
        {"a window of the program moved over it, the pointer moving in that",
         [](PointerRest& r) -> std::shared_ptr<void> {
             // Neither shown nor activated there: the window system tells the
             // control's window that the pointer left it.
             std::shared_ptr<WinForm> window = ActiveWindowElsewhere(r);
             const PointInfo p = OnScreen(r, r.x, r.y);
             // The geometry is set directly, so the window covers the control's rest point without
             // being shown or activated again.
             TestInput::SetNativeGeometry(*window, p.X - 40, p.Y - 30, 160, 90);
             // The geometry change is processed before the pointer moves, so the move lands in the
             // window at its new place.
             TestInput::ProcessEvents();
             // Client point (45, 32) is 5 pixels right of and 2 pixels below the control's rest
             // point.
             TestInput::PointerTo(r.input, *window, 45, 32);
             return window;
         }},
        {"the program losing the activation",
         [](PointerRest&) -> std::shared_ptr<void> {
             TestInput::DeactivateApplication();
             return nullptr;
         }},
        {"a modal box up away from it, the pointer going onto its button to answer it",
         [](PointerRest& r) -> std::shared_ptr<void> {
             // The control's window, blocked, hears nothing of the moves.
             const PointInfo p = Away(r);
             std::shared_ptr<WinForm> box = ModalWindowAt(p.X, p.Y);
             // Client point (100, 70) lies inside the 160 by 90 box, far from the control.
             TestInput::PointerTo(r.input, *box, 100, 70);
             return nullptr;
         }},
        {"a rest on the pixel past the right edge, then a move away",
         [](PointerRest& r) -> std::shared_ptr<void> {
             // Client columns run from 0 to w - 1; with w = 100 the pointer rests at 99, steps to
             // 100 (one past the edge), then goes to 120.
             const int w = r.control.GetClientWidth();
             TestInput::PointerTo(r.input, r.control, w - 1, r.y);
             r.tick();
             TestInput::PointerTo(r.input, r.control, w, r.y);
             r.tick();
             r.tick();
             TestInput::PointerTo(r.input, r.control, w + 20, r.y);
             return nullptr;
         }},
        {"a slow walk off the bottom, one pixel at a time",
         [](PointerRest& r) -> std::shared_ptr<void> {
             const int h = r.control.GetClientHeight();
             // The walk goes from r.y + 1 to h + 2 with two ticks per pixel; with r.y = 10 and h =
             // 30 it is 22 steps, the last three below the control.
             for (int y = r.y + 1; y <= h + 2; ++y) {
                 TestInput::PointerTo(r.input, r.control, r.x, y);
                 r.tick();
                 r.tick();
             }
             return nullptr;
         }},
    };
}

std::vector<PointerWayBack> PointerWaysBack() {
    return {
        {"a window of the program shown over it and activated, then closed", false,
         [](PointerRest& r) {
             const PointInfo p = OnScreen(r, r.x, r.y);
             {
                 // The inner scope closes the window before the pointer is uncovered, while
                 // lookMeanwhile is read with the window still up.
                 std::shared_ptr<WinForm> window = WindowAt(p.X, p.Y);
                 r.lookMeanwhile = r.looks();
             }
             // The closing window uncovers the control, and the pointer is put back on its rest
             // point.
             TestInput::PointerUncoveredAsTheWindowSystemDoes(r.control, r.x, r.y);
         }},
        {"a window of the program shown over it, the pointer moving in it, then closed", false,
         [](PointerRest& r) {
             const PointInfo p = OnScreen(r, r.x, r.y);
             {
                 std::shared_ptr<WinForm> window = WindowAt(p.X, p.Y);
                 TestInput::PointerTo(r.input, *window, 45, 32);
                 // Step 45, 32 then 40, 30 ends on the client point of the window that lies over
                 // the control's rest point.
                 TestInput::PointerTo(r.input, *window, 40, 30);  // over the control's point
                 r.lookMeanwhile = r.looks();
             }
             TestInput::PointerUncoveredAsTheWindowSystemDoes(r.control, r.x, r.y);
         }},
        {"a window of the program shown away from it and activated, then closed", true,
         [](PointerRest& r) {
             const PointInfo p = Away(r);
             {
                 std::shared_ptr<WinForm> window = WindowAt(p.X, p.Y);
                 r.lookMeanwhile = r.looks();
             }
             // The window was away from the control, so its closing is followed only by
             // reactivating the control's window; the pointer never left.
             TestInput::ShowAndActivate(r.control);
         }},
        {"a modal box up away from it, answered from the keyboard", false,
         [](PointerRest& r) {
             // The control's window, blocked, is told the pointer left it.
             const PointInfo p = Away(r);
             std::shared_ptr<WinForm> box = ModalWindowAt(p.X, p.Y);
             r.lookMeanwhile = r.looks();
         }},
        {"the program losing the activation and getting it back", false,
         [](PointerRest& r) {
             TestInput::DeactivateApplication();
             r.lookMeanwhile = r.looks();
             // Reactivation comes after lookMeanwhile is read, so the recorded look is from while
             // the program is inactive.
             TestInput::ShowAndActivate(r.control);
         }},
        {"another program's window over it, then gone", false,
         [](PointerRest& r) {
             TestInput::PointerCoveredAsTheWindowSystemDoes(r.control);
             r.lookMeanwhile = r.looks();
             TestInput::PointerUncoveredAsTheWindowSystemDoes(r.control, r.x, r.y);
         }},
    };
}
