// The start-up peer: a bare window of the program's shape made with Qt alone
// (a main window holding a tab widget whose first page has a 13-column table
// and a browser view), ending as soon as its first window is on the screen.
// bench/startup.py times the program against it. With --persistent-profile the
// view uses a named profile stored on disk under the data folder, as the
// program's does (it keeps the login), in place of the default off-the-record
// one.
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Ends the process once the first top-level window has been exposed and the
// paint that follows has run (the same rule as CENWU_EXIT_AT_FIRST_WINDOW in
// the program).
class FirstWindowWatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed() && !window->parent())
                QTimer::singleShot(0, [] { _exit(0); });
        }
        return false;
    }
};

// A named profile with its storage, cache and cookies in the data folder.
QWebEngineProfile* StoredProfile(QObject* owner) {
    QString base = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString folder = base + QStringLiteral("/skeleton/browser");
    QDir().mkpath(folder);
    auto* profile = new QWebEngineProfile(QStringLiteral("Skeleton"), owner);
    profile->setPersistentStoragePath(folder + QStringLiteral("/storage"));
    profile->setCachePath(folder + QStringLiteral("/cache"));
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    return profile;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    const bool storedProfile = argc > 1 && std::strcmp(argv[1], "--persistent-profile") == 0;
    QApplication app(argc, argv);
    FirstWindowWatcher watcher;
    app.installEventFilter(&watcher);
    QMainWindow window;
    window.setWindowTitle("skeleton");
    auto* tabs = new QTabWidget;
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* table = new QTableWidget(0, 13);
    auto* browser = new QWebEngineView;
    // The profile, a child of the application, outlives the window and its page.
    if (storedProfile) browser->setPage(new QWebEnginePage(StoredProfile(&app), browser));
    layout->addWidget(table);
    layout->addWidget(browser);
    tabs->addTab(page, "商品");
    tabs->addTab(new QWidget, "浏览器");
    window.setCentralWidget(tabs);
    window.resize(1150, 720);
    window.show();
    return app.exec();
}
