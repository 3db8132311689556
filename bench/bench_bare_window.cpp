// The reference of the start-up measure: a bare Qt program with one main window, built with the
// same compiler and flags as the program. With XFC_EXIT_WHEN_SHOWN set it reports its first paint
// and ends, as the program does with its first window. With --text the window shows one line of
// text, and pays for the font set-up as any window with text does.
#include "app/startupprobe.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(640, 480);
    if (application.arguments().contains(QLatin1String("--text")))
        window.setCentralWidget(new QLabel(QStringLiteral("Bare"), &window));
    window.show();
    exitWhenShownIfAsked(&window);
    return application.exec();
}
