/*
 * Turns the command line into BackendOptions and then connects the bus objects to what was chosen.
 * parseBackendOptions fills the options and installBackends acts on them, so parsing comes first.
 * With a simulated chip, the PC's SMBus and the USB adapter both work on one shared board. With a
 * named I2C device the SMBus goes to that device and no adapter backend is given.
 */
#include "app/composition.h"

#include "app/boardseed.h"
#include "platform/evalboard/evalboard.h"
#include "platform/smbus/i2cdevsmbus.h"
#include "platform/smbus/simsmbus.h"
#include "platform/usbadapter/simusbadapter.h"
#include "platform/winui/programend.h"
#include "platform/winui/xfcerror.h"

#include <QCommandLineParser>

// A request for help also returns false, with the help text in error, so the return value alone
// does not tell it from a bad argument. The options keep their old values when the model or
// address is refused, but have already been changed when the bus path is.
bool parseBackendOptions(const QStringList& arguments, BackendOptions& options, QString& error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("XFC52XX evaluation software"));
    parser.addHelpOption();
    const QCommandLineOption model(QStringLiteral("sim-model"),
                                   QStringLiteral("Model of the simulated chip: XFC5231, XFC5232, XFC5243, "
                                                  "XFC5244, XFC5245 or XFC5246."),
                                   QStringLiteral("model"), QStringLiteral("XFC5231"));
    const QCommandLineOption address(QStringLiteral("sim-address"),
                                     QStringLiteral("7-bit address of the simulated chip, hexadecimal."),
                                     QStringLiteral("hex"), QStringLiteral("2E"));
    const QCommandLineOption smbus(QStringLiteral("smbus"),
                                   QStringLiteral("Use this Linux I2C bus (/dev/i2c-N) as the PC's SMBus; "
                                                  "no simulated board or adapter is offered."),
                                   QStringLiteral("device"));
    parser.addOption(model);
    parser.addOption(address);
    parser.addOption(smbus);
    // The options are read before the application object takes out its own (so that --help and
    // a bad option need no display): Qt's are known here, and left to it.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // These are declared with a value so that the parser takes the next argument along: in "-style
    // fusion", "fusion" belongs to the option and is not a stray argument.
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
          "qwindowtitle", "session", "display", "geometry", "style", "stylesheet", "qmljsdebugger"}) {
        QCommandLineOption qt(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }
    // These are plain switches; declared with a value, they would swallow the argument after them.
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb"}) {
        QCommandLineOption qt(QString::fromLatin1(name));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }
    // parse() reports an unknown option by returning false and does not end the program; it does
    // not act on the help options either, hence the check that follows.
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        // With no application object yet, the parser does not know the program's name.
        error = parser.helpText().replace(QLatin1String("<executable_name>"), arguments.value(0));
        return false;
    }
    const auto m = evalboard::modelFromName(parser.value(model));
    if (!m) {
        error = QStringLiteral("Unknown model \"%1\"").arg(parser.value(model));
        return false;
    }
    bool ok = false;
    // Base 16 takes "2E" and "0x2E" alike, both giving 46. "80" gives 128 and is refused, as is 0.
    const uint a = parser.value(address).toUInt(&ok, 16);
    if (!ok || a == 0 || a > 0x7F) {
        error = QStringLiteral("The address must be a 7-bit hexadecimal number from 1 to 7F");
        return false;
    }
    options.simModel = *m;
    options.simAddress = static_cast<uint8_t>(a);
    options.smbusDevice = parser.value(smbus);
    // isSet is tested and not the text, so an empty value given on purpose is checked as a path
    // too.
    if (parser.isSet(smbus) && !smbus::I2cDevSMBus::isI2cDevicePath(options.smbusDevice)) {
        error = QStringLiteral("%1 is not an I2C bus device (expected /dev/i2c-N)").arg(options.smbusDevice);
        return false;
    }
    return true;
}

std::shared_ptr<evalboard::EvalBoard> installBackends(const BackendOptions& options) {
    if (!options.smbusDevice.isEmpty()) {
        // Open it now, so that a wrong device is reported at start and not at the first search.
        auto bus = std::make_shared<smbus::I2cDevSMBus>(options.smbusDevice);
        // The lambda holds the shared pointer, so the bus object lives as long as the factory
        // does, and each controller made uses that same opened bus.
        SystemSMBusController::setFactory([bus] { return std::make_unique<SystemSMBusController>(bus); });
        USBFunctions::setBackend(nullptr);
        return nullptr;
    }
    auto board = std::make_shared<evalboard::EvalBoard>(options.simModel, options.simAddress,
                                                        powerOnRegisters(options.simModel));
    // The read-only set comes from the same model as the register values; the two must be kept in
    // step when the model changes.
    board->setReadOnly(readOnlyRegisters(options.simModel));
    // Ending the program at once (an error box, closing the main window) skips destructors: the
    // lines the board's trace file still buffers are written out first.
    winui::addEndCleanup([weak = std::weak_ptr<evalboard::EvalBoard>(board)] {
        if (const auto b = weak.lock())
            b->flushTrace();
    });
    auto bus = std::make_shared<smbus::SimSMBus>(board);
    SystemSMBusController::setFactory([bus] { return std::make_unique<SystemSMBusController>(bus); });
    USBFunctions::setBackend(std::make_shared<usbadapter::SimUsbAdapter>(board, true));
    return board;
}
