#include "app/composition.h"
#include "app/frmmain.h"
#include "app/program.h"
#include "app/startupprobe.h"
#include "app/toolbaricons.h"
#include "platform/evalboard/evalboard.h"
#include "platform/evalboard/realtimedriver.h"
#include "platform/winui/designfonts.h"
#include "platform/winui/guard.h"
#include "platform/winui/messagebox.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("XFC52XX EvaluationSoftware"));
    winui::installDesignFonts(); // the design's fonts, before the first window

    BackendOptions options;
    QString problem;
    if (!parseBackendOptions(QApplication::arguments(), options, problem)) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return problem.startsWith(QLatin1String("Usage")) ? 0 : 2;
    }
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
