#include "app/composition.h"
#include "app/frmmain.h"
#include "app/program.h"
#include "app/startupprobe.h"
#include "app/toolbaricons.h"
#include "platform/evalboard/evalboard.h"
#include "platform/evalboard/realtimedriver.h"
#include "platform/filesizesignal/filesizesignal.h"
#include "platform/winui/designfonts.h"
#include "platform/winui/guard.h"
#include "platform/winui/messagebox.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    ignoreFileSizeSignal(); // a file-size limit fails a write like a full disk, it does not end the program
    // Read before the application object, which needs a display: --help and a bad option do not.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    BackendOptions options;
    QString problem;
    if (!parseBackendOptions(arguments, options, problem)) {
        const bool help = problem.startsWith(QLatin1String("Usage"));
        std::fprintf(help ? stdout : stderr, "%s\n", qPrintable(problem));
        return help ? 0 : 2;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("XFC52XX EvaluationSoftware"));
    winui::installDesignFonts(); // the design's fonts, before the first window
    std::shared_ptr<evalboard::EvalBoard> board;
    try {
        board = installBackends(options);
    } catch (const XfcError& e) {
        installProgramIcon();
        winui::msgBox(winui::errorText(e), winui::MsgButtons::OK, winui::MsgIcon::Critical,
                      QStringLiteral("XFC52XX Evaluation Software"));
        return 1;
    }
    if (board) {
        const QString message = board->configureFromEnvironment();
        if (!message.isEmpty())
            std::fprintf(stderr, "Simulated board: %s\n", qPrintable(message));
        // Only the running program moves the simulated chip with real time; tests step it.
        auto* clock = new evalboard::RealTimeDriver(board, &application);
        clock->start();
    }

    const StartedProgram started = StartProgram();
    exitWhenShownIfAsked(started.searchWindow ? started.searchWindow : static_cast<QWidget*>(started.main));
    return application.exec();
}
