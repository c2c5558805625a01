/*
 * Takes the primary screen's logical DPI through Qt and stores the scale derived from it in the
 * shared DpiScale value.
 */
#include "platform/ui/Dpi.h"

#include "platform/os/DpiScale.h"

#include <QGuiApplication>
#include <QScreen>

double UpdateDpiScaleFromScreen() {
    // A non-GUI application object has no screens, so the current scale is returned unchanged.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return GetDpiScale();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) SetDpiScale(DpiScaleFromDpi(screen->logicalDotsPerInch()));
    return GetDpiScale();
}
