/*
 * Runs the log window, from its controls to the rows it appends. Start writes a header and fixes
 * the run's columns; after that the timer calls WriteLogRow, which samples the chip, builds a line
 * and appends it. Stop, a failed read or a failed write ends the run through stopRun. Clicks can
 * arrive while a row is being read, so m_run, m_rowUnderWay and m_closeAfterRow tie a row to its
 * run and settle when the file is closed.
 */
#include "display/logtofilefrm.h"

#include "display/logclock.h"
#include "display/logfile.h"
#include "display/logsampler.h"
#include "display/logtext.h"
#include "model/chipio.h"
#include "platform/controlmodel/control.h"
#include "platform/controlmodel/controlhost.h"
#include "platform/controlmodel/dispatch.h"
#include "platform/controlmodel/propertybag.h"
#include "platform/winui/guard.h"
#include "platform/winui/indexedname.h"
#include "platform/winui/messagebox.h"
#include "platform/winui/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace display {

using winui::twipsToPixels;

namespace {

constexpr char TextBoxProgId[] = "ZALTextBox05.ZALTXT";
// At 15 twips to a pixel (96 dpi), 975 by 285 twips is 65 by 19 pixels.
constexpr int DelayWidthTwips = 975;
constexpr int DelayHeightTwips = 285;

// The Delay box as it was saved: decimal digits, "100", 16 nibbles.
cm::PropertyBag delaySettings() {
    cm::PropertyBag bag;
    bag.write(QStringLiteral("NumberBase"), 2, 0);
    bag.write(QStringLiteral("Text"), QStringLiteral("100"), QStringLiteral("Text1"));
    bag.write(QStringLiteral("MaxNibbles"), 16, 2);
    return bag;
}

// Places of the boxes in their frames: frame, row, column.
struct BoxPlace {
    int frame; // 0 Temperature, 1 Fans, 2 Voltage, 3 Other
    int row;
    int column;
};

// clang-format off
constexpr std::array<BoxPlace, LogColumnCount> BoxPlaces = {{
    {0, 0, 0}, {0, 1, 0}, {0, 2, 0},            // temperatures
    {1, 0, 0}, {1, 1, 0}, {1, 2, 0},            // PWM
    {1, 0, 1}, {1, 1, 1}, {1, 2, 1}, {1, 3, 1}, // tachs
    {0, 0, 1}, {0, 1, 1}, {0, 2, 1},            // Tmin
    {0, 0, 2}, {0, 1, 2}, {0, 2, 2},            // operating points
    {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {2, 3, 0}, {2, 4, 0},
    {3, 0, 0},
}};
// clang-format on

} // namespace

// buildControls has to come first, because the connections and Form_Load use the pointers it sets.
LogToFileFRM::LogToFileFRM() : ChipWindow(Name) {
    setWindowTitle(QStringLiteral("Log to file"));
    buildControls();

    onEvent(m_start, &QPushButton::clicked, [this] { StartCMD_Click(); });
    onEvent(m_stop, &QPushButton::clicked, [this] { StopCMD_Click(); });
    onEvent(m_selectAll, &QPushButton::clicked, [this] { selectAll(true); });
    onEvent(m_unselectAll, &QPushButton::clicked, [this] { selectAll(false); });
    onTick(m_logTimer, [this] { WriteLogRow(); });

    setFrameOptions({});
    // Names its file and shows its boxes; it reads nothing from the chip.
    Form_Load();
    // The window fits its contents and keeps that size.
    adjustSize();
    // Has to follow Form_Load: boxes hidden there take no room in the layout, and the size is
    // frozen from here on.
    setFixedSize(size());
}

LogToFileFRM::~LogToFileFRM() = default;

void LogToFileFRM::buildControls() {
    const QString boxTip = QStringLiteral("Select to log this channel.");
    // The position in these arrays is the frame number used in BoxPlaces, so names and captions
    // must keep that order.
    const std::array<const char*, 4> frameNames = {"Frame3", "Frame1", "Frame4", "Frame5"};
    const std::array<const char*, 4> frameCaptions = {"Temperature", "Fans", "Voltage", "Other"};
    std::array<QGroupBox*, 4> frames{};
    std::array<QGridLayout*, 4> grids{};
    for (size_t f = 0; f < frames.size(); ++f) {
        frames[f] = new QGroupBox(QLatin1String(frameCaptions[f]), this);
        frames[f]->setObjectName(QLatin1String(frameNames[f]));
        grids[f] = new QGridLayout(frames[f]);
    }
    // Created in column order, so that Tab walks each frame column by column.
    for (int k = 0; k < LogColumnCount; ++k) {
        auto* box = new QCheckBox(QLatin1String(LogColumns[static_cast<size_t>(k)].caption), this);
        box->setObjectName(winui::indexedName("LogDataCHK", k));
        box->setToolTip(boxTip);
        box->setChecked(true);
        const BoxPlace& p = BoxPlaces[static_cast<size_t>(k)];
        // The grid makes the frame the box's parent, so the boxes are no longer direct children of
        // the window.
        grids[static_cast<size_t>(p.frame)]->addWidget(box, p.row, p.column);
        m_boxes[static_cast<size_t>(k)] = box;
    }
    // The empty row below the last box takes the spare height, which keeps the boxes together at
    // the top of their frame.
    for (QGridLayout* g : grids)
        g->setRowStretch(g->rowCount(), 1);

    auto* label3 = new QLabel(QStringLiteral("Filename:"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    m_filename = new QLabel(this);
    m_filename->setObjectName(QStringLiteral("FilenameLBL"));
    m_filename->setToolTip(QStringLiteral("The name of the current logfile."));
    m_filename->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_selectAll = new QPushButton(QStringLiteral("Select All"), this);
    m_selectAll->setObjectName(QStringLiteral("SelectAllCMD"));
    m_selectAll->setToolTip(QStringLiteral("Select all channels."));
    m_unselectAll = new QPushButton(QStringLiteral("Unselect All"), this);
    m_unselectAll->setObjectName(QStringLiteral("UnselectAllCMD"));
    m_unselectAll->setToolTip(QStringLiteral("Unselect all channels."));

    auto* label1 = new QLabel(QStringLiteral("Delay:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    m_host = new cm::ControlHost(this);
    const cm::PropertyBag saved = delaySettings();
    m_delay = m_host->createControl(QLatin1String(TextBoxProgId), QStringLiteral("DelayTXT"), &saved);
    m_delay->setExtenderToolTip(QStringLiteral("Enter the delay between each set of reads here."));
    m_delay->setFixedSize(twipsToPixels(DelayWidthTwips), twipsToPixels(DelayHeightTwips));
    auto* label2 = new QLabel(QStringLiteral("(ms)"), this);
    label2->setObjectName(QStringLiteral("Label2"));

    m_comments = new QLineEdit(this);
    m_comments->setObjectName(QStringLiteral("CommentsTXT"));
    m_comments->setToolTip(QStringLiteral("Enter comments that will be added to the XLS file here"));
    auto* label4 = new QLabel(QStringLiteral("Comments ^"), this);
    label4->setObjectName(QStringLiteral("Label4"));

    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setObjectName(QStringLiteral("StopCMD"));
    m_stop->setToolTip(QStringLiteral("Stop Logging."));
    // Start and Stop begin in the state that setLogging(false) gives them.
    m_stop->setEnabled(false);
    m_start = new QPushButton(QStringLiteral("Start"), this);
    m_start->setObjectName(QStringLiteral("StartCMD"));
    m_start->setToolTip(QStringLiteral("Start Logging."));

    m_logTimer = new QTimer(this);
    m_logTimer->setObjectName(QStringLiteral("LogTimer"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frames[0]);
    auto* middle = new QHBoxLayout;
    for (size_t f = 1; f < frames.size(); ++f)
        middle->addWidget(frames[f], 0, Qt::AlignTop);
    middle->addStretch();
    layout->addLayout(middle);
    auto* fileLine = new QHBoxLayout;
    fileLine->addWidget(label3);
    fileLine->addWidget(m_filename, 1);
    layout->addLayout(fileLine);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_selectAll);
    buttons->addWidget(m_unselectAll);
    buttons->addStretch();
    buttons->addWidget(label1);
    buttons->addWidget(m_delay);
    buttons->addWidget(label2);
    layout->addLayout(buttons);
    layout->addWidget(m_comments);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(label4);
    bottom->addStretch();
    bottom->addWidget(m_stop);
    bottom->addWidget(m_start);
    layout->addLayout(bottom);

    // Tab walks the boxes frame by frame, then the lines below them.
    QWidget* previous = nullptr;
    for (int frame = 0; frame < 4; ++frame)
        for (int k = 0; k < LogColumnCount; ++k)
            if (BoxPlaces[static_cast<size_t>(k)].frame == frame) {
                if (previous)
                    setTabOrder(previous, m_boxes[static_cast<size_t>(k)]);
                // Carried over from one frame to the next; after the loops it is the last box,
                // which leads on to Select All.
                previous = m_boxes[static_cast<size_t>(k)];
            }
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_selectAll, m_unselectAll, m_delay, m_comments, m_stop, m_start}) {
        setTabOrder(previous, w);
        previous = w;
    }
}

void LogToFileFRM::Form_Load() {
    // Read once, so later runs from the same window append another header and their rows to the
    // same file.
    const QDateTime now = logClock().now();
    m_logFileName = logfile::path(logfile::folder(), logtext::fileName(now));
    m_filename->setText(m_logFileName);
    // This interval stands when takeDelay finds no usable number in the Delay box.
    m_logTimer->setInterval(100);
    takeDelay();
    for (int k = 0; k < LogColumnCount; ++k)
        m_boxes[static_cast<size_t>(k)]->setVisible(logBoxShown(k));
}

void LogToFileFRM::takeDelay() {
    // Whole milliseconds, halves to even; no number, or less than 1 ms, keeps the interval.
    double value = 0;
    try {
        // A value that does not convert gives 0, which the check for at least 1 ms below turns
        // away.
        value = cm::Dispatch(m_delay).get(QStringLiteral("Value")).toDouble();
    } catch (const XfcError&) {
        return;
    }
    // 250.5 gives 250; 0.5 gives 0 and so leaves the interval as it was.
    const int ms = chipio::roundHalfEven(value);
    if (ms >= 1)
        m_logTimer->setInterval(ms);
}

// Gives one flag for each column, hidden boxes included, in the column order that headerLine and
// rowLine index by.
std::vector<bool> LogToFileFRM::checkedBoxes() const {
    std::vector<bool> checked;
    for (const QCheckBox* box : m_boxes)
        checked.push_back(box->isChecked());
    return checked;
}

// The header is written before anything else changes, so a file that cannot be written leaves the
// window unlocked and the timer stopped. The delay is taken again here, so each run uses what the
// box holds now.
void LogToFileFRM::StartCMD_Click() {
    takeDelay();
    if (!WriteLogHeader())
        return;
    ++m_run;
    // The zero point of the Seconds column: with a start at 12.5, a row finished at 13.75 shows
    // 1.25.
    m_logStartSeconds = logClock().seconds();
    LockControlsForLogging();
    m_logTimer->start();
}

bool LogToFileFRM::WriteLogHeader() {
    // The run's columns are fixed here, so that every row stands under this header.
    const std::vector<int> columns = logColumnSet();
    const std::vector<bool> checked = checkedBoxes();
    // The file stays open for the run (and a row under way when Stop comes), every row handed to
    // the system as it is written.
    m_closeAfterRow = false;
    // open first closes a file that a stopped run left open for its row. The flag cleared above
    // must not outlive that run, or the first row of the new one would close the file after
    // itself.
    QString reason = m_file.open(m_logFileName);
    if (reason.isEmpty())
        reason = m_file.appendLine(logtext::headerLine(columns, checked, m_comments->text()));
    if (!reason.isEmpty()) {
        m_file.close();
        reportFileError(reason);
        return false;
    }
    // Kept once the header is in the file, so that a failed start does not change the columns of
    // the run before it.
    m_runColumns = columns;
    m_runChecked = checked;
    return true;
}

void LogToFileFRM::StopCMD_Click() {
    stopRun();
}

// Also reached from WriteLogRow after a failed read or write. m_rowUnderWay is already false
// there, so the file is closed at once.
void LogToFileFRM::stopRun() {
    m_logTimer->stop();
    // Closed now, so the user can move or open the file; a row under way closes it once written.
    if (m_rowUnderWay)
        m_closeAfterRow = true;
    else
        m_file.close();
    UnlockControlsAfterLogging();
}

void LogToFileFRM::selectAll(bool checked) {
    // findChildren searches inside the frames too. Hidden boxes are switched as well, which has no
    // effect on the log because their columns are outside the set.
    for (QCheckBox* box : findChildren<QCheckBox*>())
        if (box->isEnabled())
            box->setChecked(checked);
}

void LogToFileFRM::LockControlsForLogging() {
    setLogging(true);
}

void LogToFileFRM::UnlockControlsAfterLogging() {
    setLogging(false);
}

// Everything that shapes the header is locked during a run, since the columns and the comment are
// already in the file. Start and Stop are enabled in turn.
void LogToFileFRM::setLogging(bool logging) {
    for (QCheckBox* box : m_boxes)
        box->setEnabled(!logging);
    m_selectAll->setEnabled(!logging);
    m_unselectAll->setEnabled(!logging);
    cm::Dispatch(m_delay).set(QStringLiteral("Enabled"), !logging);
    m_comments->setEnabled(!logging);
    m_stop->setEnabled(logging);
    m_start->setEnabled(!logging);
}

// Stop and Start can both be clicked while sampleLogRow waits for the bus. The run number and
// columns are therefore copied before the read, and the number is compared afterwards, before
// anything is written.
void LogToFileFRM::WriteLogRow() {
    const int run = m_run;
    const std::vector<int> columns = m_runColumns;
    QStringList fields;
    try {
        // Closed during the row: the bus ends it after the read under way, and nothing is written.
        m_rowUnderWay = true;
        fields = sampleLogRow(columns);
        m_rowUnderWay = false;
    } catch (const XfcError& e) {
        // Cleared before stopRun, which would otherwise leave the file open for a row that will
        // not come.
        m_rowUnderWay = false;
        // A window that is closing shows no message. The file stays open here; closeIdle or the
        // LogFile destructor closes it.
        if (closing()) {
            m_logTimer->stop();
            return;
        }
        // A failed row of an earlier run must not stop the run that has begun since; its error is
        // still reported.
        if (run == m_run)
            stopRun();
        winui::reportClickError(this, e);
        return;
    }
    // Both times are taken after the read, so they tell when the row was complete, not when its
    // tick came.
    const double seconds = logClock().seconds() - m_logStartSeconds;
    const QDateTime now = logClock().now();
    if (run != m_run)
        return; // a new run began while the row was read: it belongs to neither
    // m_runChecked needs no copy: it changes when a new run starts, and the comparison above has
    // ruled that out.
    const QString line =
        logtext::rowLine(columns, m_runChecked, fields, logtext::seconds(seconds), logtext::stamp(now));
    const QString reason = m_file.appendLine(line);
    if (!reason.isEmpty()) {
        // Stopped before the message, so that no tick tries the file again while the message is
        // up.
        stopRun();
        reportFileError(reason);
    } else if (m_closeAfterRow) {
        // Stop came during this row: the row is written first, and then the file is closed in
        // stopRun's place.
        m_closeAfterRow = false;
        m_file.close();
    }
}

void LogToFileFRM::reportFileError(const QString& reason) {
    // Both texts go in with one arg call, so a "%2" within the file name is not taken for the
    // place of the reason.
    winui::msgBox(QStringLiteral("The log file %1 cannot be written: %2").arg(m_logFileName, reason),
                  winui::MsgButtons::OK, winui::MsgIcon::Exclamation, windowTitle(), this);
}

// The timer stops first, so that no later tick finds the file closed.
void LogToFileFRM::closeIdle(QCloseEvent* event) {
    m_logTimer->stop();
    m_file.close();
    event->accept();
}

} // namespace display
