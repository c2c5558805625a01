#pragma once
// What a form's window tells its listener. WinForm is its own listener by
// default and turns each call into its event.

class WinForm;

class IWinFormEventListener {
public:
    virtual ~IWinFormEventListener() = default;
    // True lets the form close; false keeps it open.
    virtual bool OnFormClosing(WinForm& form) = 0;
    // The form's window is gone.
    virtual void OnFormDestroyed(WinForm& form) = 0;
    virtual void OnFormActivated(WinForm& form, bool active) = 0;
};
