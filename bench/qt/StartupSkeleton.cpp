// The start-up peer: a bare window of the program's shape made with Qt alone
// (a main window holding a tab widget whose first page has a 13-column table
// and a browser view), ending as soon as its first window is on the screen.
// bench/startup.py times the program against it.
#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QWebEngineView>
#include <QWindow>

#include <cstdlib>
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

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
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
    layout->addWidget(table);
    layout->addWidget(browser);
    tabs->addTab(page, "商品");
    tabs->addTab(new QWidget, "浏览器");
    window.setCentralWidget(tabs);
    window.resize(1150, 720);
    window.show();
    return app.exec();
}
