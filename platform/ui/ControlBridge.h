#pragma once
// Turns the Qt events of a control's widget into the control's Windows-style
// events (platform/ui only).

#include <QObject>
#include <QPointer>

class WinControl;
class QWidget;
class QMouseEvent;
class QWheelEvent;
class QKeyEvent;

class ControlBridge : public QObject {
public:
    ControlBridge(WinControl* control, QWidget* widget);
    ~ControlBridge() override;
    // Input of inner widgets (a viewport) counts as the control's.
    void Watch(QWidget* inner);
    // The control goes away before its widget.
    void Detach() { control_ = nullptr; }
    WinControl* Control() const { return control_; }
    // True while a control's event is being handled: a widget must not be
    // deleted under Qt's feet then, only later.
    static bool Dispatching();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnMouse(QWidget* source, QMouseEvent* e);
    bool OnWheel(QWheelEvent* e);
    bool OnKey(QKeyEvent* e);
    bool OnDrop(QEvent* e);
    bool PreviewKey(WinControl* self, int vk, int flags);

    WinControl* control_;
    QPointer<QWidget> widget_;
};
