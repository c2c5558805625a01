#pragma once
// WinForm: a top-level window. Border style (none, sizable, fixed), topmost,
// window state (normal, maximised, minimised), an owner window, centring,
// closing that a Closing handler can veto, and the destroyed and activation
// notifications.
//
// The Closing handler never runs inside the toolkit's close: a close the
// window system asks for (the close button) is refused at once and the
// handler runs on a later turn of the message loop, so nothing can take the
// window away while the handler's question is up; when it allows, the form
// closes itself. While the handler runs, every other close of the form is
// refused and changes nothing.

#include "platform/ui/ComponentHost.h"
#include "platform/ui/IWinFormEventListener.h"

#include <functional>
#include <vector>

class WinForm : public ComponentHost, public IWinFormEventListener {
    CENWU_DECLARE_CLASS(WinForm, ComponentHost)
public:
    WinForm() = default;

    // Creates the window owned by owner (null: no owner). False when it exists.
    bool CreateForm(WinForm* owner = nullptr);
    // Creates the window as the application's main window: when it is
    // destroyed the message loop ends.
    bool CreateAsMainWindow();
    bool IsMainWindow() const { return mainWindow_; }

    int GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    // Caption buttons (kept before the window exists).
    void SetCaptionButtons(bool systemMenu, bool minimizeBox, bool maximizeBox);
    bool IsTopmost() const { return topmost_; }
    // 1 when applied (or stored for later), 0 on failure.
    int SetTopmost(bool topmost);
    int GetWindowState() const;
    void SetWindowState(int state);
    // Centre on the screen when the window is created.
    void SetStartCentered(bool centered) { startCentered_ = centered; }
    void CenterOnScreen();
    // Asks the listener (the Closing event) now and closes the form when it
    // allows: true when the form closed or had no window, false when the close
    // was vetoed, or refused because the handler is running already.
    bool Close();
    // A close as the window system asks for it: Close on a later turn of the
    // message loop. Nothing more while one waits or the handler runs.
    void RequestClose();
    // True while the Closing handler runs (its question may be up).
    bool IsClosing() const { return closeHandlerRunning_; }
    // Runs action(closed) once the Closing handler that runs now has returned,
    // closed telling whether the form then closed. False (nothing scheduled)
    // when no handler runs.
    bool WhenCloseAnswered(std::function<void(bool closed)> action);
    // Brings the form to the front and gives it the focus.
    void Activate();
    // Runs action once, on a later turn of the message loop, after the
    // window's first time on the screen (its exposure and the paint it
    // brings); on the next turn when the window is on the screen already.
    // Never when the window goes first. False (nothing scheduled) when the
    // form has no window.
    bool WhenOnScreen(std::function<void()> action);
    bool IsActive() const;

    // Null restores the form itself as its listener.
    void AttachFormListener(IWinFormEventListener* listener);

    // IWinFormEventListener: raise the events below.
    bool OnFormClosing(WinForm& form) override;
    void OnFormDestroyed(WinForm& form) override;
    void OnFormActivated(WinForm& form, bool active) override;

    // Closing: a nonzero result keeps the form open. Destroyed: the window is
    // gone. Activated / Deactivated: the form gained or lost activation.
    EventConnection Closing, Destroyed, Activated, Deactivated;
    // A key pressed anywhere in the form, before the focused control sees it
    // (Arg1 key code, Arg2 modifier flags); a nonzero result consumes it.
    EventConnection PreviewKeyDown;

    // The rectangle the form has when it is neither minimised nor maximised.
    RectInfo GetNormalRect() const;

protected:
    QWidget* CreateNativeWidget(QWidget* parent) override;
    void OnNativeCreated() override;
    void OnNativeDestroyed() override;
    bool OnNativeEvent(QEvent* event) override;
    bool OnPreviewKey(int virtualKey, int flags) override;

    void CopyFrom(const WinForm& o);
    bool SameAs(const WinForm& o) const;

private:
    void ApplyWindowFlags();
    // Closes the window without asking: the handler allowed it.
    void CloseDecided();
    IWinFormEventListener* FormListener() { return formListener_ ? formListener_ : this; }

    IWinFormEventListener* formListener_ = nullptr;
    int borderStyle_ = BorderSizable;
    bool systemMenu_ = true;
    bool minimizeBox_ = true;
    bool maximizeBox_ = true;
    bool topmost_ = false;
    int windowState_ = WindowNormal;
    bool startCentered_ = false;
    bool mainWindow_ = false;
    // The close's state: a request waits for its turn, the handler runs, the
    // form closes itself after the handler allowed it.
    bool closeRequested_ = false;
    bool closeHandlerRunning_ = false;
    bool closeDecided_ = false;
    std::vector<std::function<void(bool)>> closeAnswered_;

    // The window state is taken from the window while it exists. The
    // listener, the main-window role and the events stay with this form.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedCompared>(&ThisClass::borderStyle_),
                         Field<kFieldCopiedCompared>(&ThisClass::systemMenu_),
                         Field<kFieldCopiedCompared>(&ThisClass::minimizeBox_),
                         Field<kFieldCopiedCompared>(&ThisClass::maximizeBox_),
                         Field<kFieldCopiedCompared>(&ThisClass::topmost_),
                         FieldReadThrough<kFieldCopiedCompared>(&ThisClass::windowState_, &ThisClass::GetWindowState),
                         Field<kFieldCopiedCompared>(&ThisClass::startCentered_),
                         Field<kFieldUnused>(&ThisClass::formListener_), Field<kFieldUnused>(&ThisClass::mainWindow_),
                         Field<kFieldUnused>(&ThisClass::closeRequested_),
                         Field<kFieldUnused>(&ThisClass::closeHandlerRunning_),
                         Field<kFieldUnused>(&ThisClass::closeDecided_),
                         Field<kFieldUnused>(&ThisClass::closeAnswered_),
                         Field<kFieldUnused>(&ThisClass::Closing), Field<kFieldUnused>(&ThisClass::Destroyed),
                         Field<kFieldUnused>(&ThisClass::Activated), Field<kFieldUnused>(&ThisClass::Deactivated),
                         Field<kFieldUnused>(&ThisClass::PreviewKeyDown));
    }
};
