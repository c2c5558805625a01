/*
 * Lists the screens' available geometries as rectangles, the primary screen first.
 */
#include "platform/ui/Screens.h"

#include "platform/ui/QtConvert.h"

#include <QGuiApplication>
#include <QScreen>

std::vector<RectInfo> GetScreenWorkAreas() {
    std::vector<RectInfo> areas;
    // Without a QGuiApplication there are no screens to ask, so the list stays empty.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return areas;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) areas.push_back(FromQRect(primary->availableGeometry()));
    for (QScreen* s : QGuiApplication::screens())
        if (s != primary) areas.push_back(FromQRect(s->availableGeometry()));
    return areas;
}
