/*
 * Reports whether the browser engine's helper process and resource pack are on disk, and the
 * engine's version when both are. Each path comes from its environment variable when set, else
 * from Qt's library folders. A probe set for tests replaces only the version check; the
 * missing-parts list always looks at the disk.
 */
#include "platform/browser/BrowserRuntime.h"

#include <QByteArray>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

namespace {

std::function<Text()>& Probe() {
    static std::function<Text()> probe;
    return probe;
}

// An unset variable and one set to an empty value both give the fallback.
QString FromEnvOr(const char* name, const QString& fallback) {
    QByteArray v = qgetenv(name);
    return v.isEmpty() ? fallback : QString::fromLocal8Bit(v);
}

// The same places the engine itself looks in.
QStringList MissingParts() {
    QStringList missing;
    QString process = FromEnvOr("QTWEBENGINEPROCESS_PATH",
                                QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                                    QStringLiteral("/QtWebEngineProcess"));
    QFileInfo pi(process);
    // A directory, or a file without execute permission, counts as missing.
    if (!pi.isFile() || !pi.isExecutable()) missing << process;
    QString resources = FromEnvOr("QTWEBENGINE_RESOURCES_PATH",
                                  QLibraryInfo::path(QLibraryInfo::DataPath) + QStringLiteral("/resources"));
    QString pak = resources + QStringLiteral("/qtwebengine_resources.pak");
    if (!QFileInfo(pak).isFile()) missing << pak;
    return missing;
}

Text RealProbe() {
    if (!MissingParts().isEmpty()) return Text();
    return Text::FromUtf8(std::string(qWebEngineVersion()) + " (Chromium " + qWebEngineChromiumVersion() + ")");
}

}  // namespace

Text GetBrowserRuntimeVersion() {
    if (Probe()) return Probe()();
    return RealProbe();
}

Text MissingBrowserRuntimeParts() {
    return Text::FromUtf8(MissingParts().join(QLatin1Char('\n')).toStdString());
}

Text BrowserRuntimePackages() { return ConstText(u"libqt6webenginecore6-bin libqt6webengine6-data"); }

void SetBrowserRuntimeProbe(std::function<Text()> probe) { Probe() = std::move(probe); }
