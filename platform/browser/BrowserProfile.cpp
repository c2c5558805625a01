#include "platform/browser/BrowserProfile.h"

#include "platform/browser/WebViewCookieManager.h"
#include "platform/os/Files.h"
#include "platform/ui/QtConvert.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <QNetworkCookie>
#include <QString>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QWebEngineProfile* g_profile = nullptr;
Text g_folder;
// The mirror's kept cookies: written a moment after the mirror changes (a
// page load sets many at once) and when the profile goes.
Text g_keptFile;
QTimer* g_keepTimer = nullptr;
bool g_mirrorChanged = false;
constexpr int kKeepDelayMs = 500;

QString DefaultFolder() {
    QString base = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/cenwu/browser");
}

// The profile holds the user's login cookies: every folder we create on the
// way is owner-only, and so is the profile folder itself.
bool MakeOwnerOnlyFolder(const QString& path) {
    QString clean = QDir::cleanPath(path);
    QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString cur = clean.startsWith(QLatin1Char('/')) ? QString() : QDir::currentPath();
    for (const QString& p : parts) {
        cur += QLatin1Char('/') + p;
        QByteArray native = QFile::encodeName(cur);
        struct stat st;
        if (stat(native.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return false;
            continue;
        }
        if (mkdir(native.constData(), 0700) != 0) return false;
    }
    return chmod(QFile::encodeName(clean).constData(), 0700) == 0;
}

BrowserCookie ToCookie(const QNetworkCookie& c) {
    BrowserCookie b;
    b.Name = FromQString(QString::fromUtf8(c.name()));
    b.Value = FromQString(QString::fromUtf8(c.value()));
    b.Domain = FromQString(c.domain());
    b.Path = FromQString(c.path());
    b.Secure = c.isSecure();
    b.HttpOnly = c.isHttpOnly();
    b.Expires = c.isSessionCookie() ? 0 : c.expirationDate().toSecsSinceEpoch();
    return b;
}

// Chromium refuses to start its helper processes as root while the sandbox is
// on, and the failed start takes the whole program down. Only then is the
// sandbox dropped; an explicit setting in the environment stays as it is.
void AllowEngineAsRoot() {
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
}

void SaveKeptCookies() {
    if (!g_mirrorChanged || g_keptFile.IsEmpty()) return;
    g_mirrorChanged = !WriteFileAtomic(g_keptFile, BrowserProfile::Cookies()->SaveKept(), true);
}

void MirrorChanged() {
    g_mirrorChanged = true;
    if (g_keepTimer) g_keepTimer->start();
}

void ReleaseProfile() {
    if (!g_profile) return;
    SaveKeptCookies();
    g_keepTimer = nullptr;  // a child of the profile
    BrowserProfile::Cookies()->SetDeleteAllHook(nullptr);
    delete g_profile;
    g_profile = nullptr;
}

}  // namespace

WebViewCookieManager* BrowserProfile::Cookies() {
    static WebViewCookieManager manager;
    return &manager;
}

void BrowserProfile::SetFolder(const Text& folder) {
    if (!g_profile) g_folder = folder;
}

Text BrowserProfile::KeptCookiesFile() { return g_keptFile; }

Text BrowserProfile::Folder() { return g_folder.IsEmpty() ? FromQString(DefaultFolder()) : g_folder; }

Text BrowserProfile::StripEngineToken(const Text& userAgent) {
    int at = userAgent.Find(ConstText(u"QtWebEngine/"));
    if (at < 0) return userAgent;
    int end = at;
    while (end < userAgent.Length() && userAgent.At(end) != u' ') ++end;
    while (end < userAgent.Length() && userAgent.At(end) == u' ') ++end;
    Text out = userAgent.Left(at) + userAgent.Mid(end);
    return out.TrimmedRight();
}

QWebEngineProfile* BrowserProfile::Get() {
    if (g_profile) return g_profile;
    if (!QCoreApplication::instance()) return nullptr;
    QString folder = ToQString(Folder());
    // Without its own folder the engine would fall back to a profile nobody
    // protects; an off-the-record profile would lose the login at exit.
    if (!MakeOwnerOnlyFolder(folder)) return nullptr;

    // The engine reads its start settings when the first profile is made.
    AllowEngineAsRoot();
    g_profile = new QWebEngineProfile(QStringLiteral("CenWuLuHe"));
    g_profile->setPersistentStoragePath(folder + QStringLiteral("/storage"));
    g_profile->setCachePath(folder + QStringLiteral("/cache"));
    g_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    g_profile->setHttpUserAgent(ToQString(StripEngineToken(FromQString(g_profile->httpUserAgent()))));

    QWebEngineCookieStore* store = g_profile->cookieStore();
    WebViewCookieManager* mirror = Cookies();
    mirror->ClearMirror();
    // This engine does not report the cookies it loads from its own store, so
    // the mirror starts from the ones it kept itself.
    g_keptFile = FromQString(folder + QStringLiteral("/kept-cookies"));
    ByteBlock kept;
    if (ReadWholeFile(g_keptFile, kept)) mirror->LoadKept(kept);
    g_keepTimer = new QTimer(g_profile);
    g_keepTimer->setSingleShot(true);
    g_keepTimer->setInterval(kKeepDelayMs);
    QObject::connect(g_keepTimer, &QTimer::timeout, SaveKeptCookies);

    QObject::connect(store, &QWebEngineCookieStore::cookieAdded, [mirror](const QNetworkCookie& c) {
        mirror->OnCookieAdded(ToCookie(c));
        MirrorChanged();
    });
    QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, [mirror](const QNetworkCookie& c) {
        mirror->OnCookieRemoved(ToCookie(c));
        MirrorChanged();
    });
    mirror->SetDeleteAllHook([store]() {
        store->deleteAllCookies();
        MirrorChanged();
    });
    // Loads the store now; engines that report what they load fill the mirror
    // from it as well.
    store->loadAllCookies();

    // Runs before the engine's own clean-up, which was registered earlier.
    qAddPostRoutine(ReleaseProfile);
    return g_profile;
}
