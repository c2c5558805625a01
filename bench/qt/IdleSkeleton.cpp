// The idle peer: a plain Qt window with the parts of the program's main window
// that cost something while it sits idle: a strip across the top whose logo
// moves one pixel every 20 ms, a tab widget, and a browser view on the page
// that is not shown (it loads the address given as the first argument, as the
// program opens its home page). bench/idle.py measures the program against it.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("idle skeleton");
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    auto* strip = new QWidget;
    strip->setFixedHeight(93);
    auto* logo = new QLabel(strip);
    QPixmap picture(210, 70);
    picture.fill(QColor(0x20, 0x60, 0xc0));
    logo->setPixmap(picture);
    logo->setGeometry(467, 8, 210, 70);
    auto* tabs = new QTabWidget;
    tabs->addTab(new QTableWidget(0, 13), "商品");
    auto* browser = new QWebEngineView;
    tabs->addTab(browser, "浏览器");
    column->addWidget(strip);
    column->addWidget(tabs);
    window.setCentralWidget(central);
    window.resize(1150, 720);
    window.show();
    if (argc > 1) browser->load(QUrl(QString::fromLocal8Bit(argv[1])));
    // One pixel every 20 ms, back and forth between the strip's edges.
    int step = 1;
    QTimer slide;
    QObject::connect(&slide, &QTimer::timeout, [&] {
        const int x = logo->x() + step;
        if (x < 420 || x + logo->width() > strip->width() - 10) step = -step;
        logo->move(logo->x() + step, logo->y());
    });
    slide.start(20);
    return app.exec();
}
