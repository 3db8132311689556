/*
 * Shows one device register as clickable bit digits, decimal and hex entry boxes and a strip
 * chart, and passes reads and writes to a master outside the control. A request is made of the
 * shared fields m_rwValue, m_executeRead and m_flag; the master serves it and clears Flag, which
 * brings setFlag to show the value or to wake a waiting cycle. A clicked digit sends its write and
 * read-back through two events, while a confirmed entry goes through writeAndVerify, which waits
 * for the master after each step. m_verifyInProgress and m_wait keep a second transfer from
 * starting and hold back the normal redraw. Event handlers and waits can destroy the control, so
 * code that goes on afterwards checks a QPointer first.
 */
#include "controls/reginfo/zalreginfo.h"

#include "controls/reginfo/bitviews.h"
#include "controls/reginfo/opaque.h"
#include "controls/reginfo/pagesdialog.h"
#include "controls/reginfo/zalreginfoids.h"
#include "controls/textbox/zaltxtproxy.h"
#include "platform/controlmodel/automation.h"
#include "platform/controlmodel/controlhost.h"
#include "platform/controlmodel/dispatch.h"
#include "platform/controlmodel/registry.h"
#include "platform/instruments/strip.h"
#include "platform/winui/twips.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace zalreginfo {

using winui::twipsToPixels;

namespace {

// Values for the NumberBase property of the entry boxes: Decimal2 goes to DecValueTXT, Hex4 to
// HexValueTXT.
enum NumberBase { Decimal2 = 2, Hex4 = 4 };

zaltxt::ZALTXTProxy box(cm::Control* c) {
    // This control binds the number entry box through its former interface.
    return zaltxt::ZALTXTProxy(c, zaltxt::ids::FormerDispatchId);
}

// A Single as a Long for the event's arguments: nearest whole number, held to the Long range.
int toLongArg(float v) {
    const double r = cm::roundHalfEven(v);
    // A NaN would pass through std::clamp unchanged, and converting it to int is undefined, so it
    // becomes 0 first. The limits are doubles because a float cannot hold 2147483647 exactly.
    if (std::isnan(r))
        return 0;
    return int(std::clamp(r, -2147483648.0, 2147483647.0));
}

// A whole number for bit arithmetic: nearest, halves to even; 6 when it does not fit.
qint64 wholeNumber(double v) {
    const double r = cm::roundHalfEven(v);
    // The test is negated so that NaN, which fails every comparison, is refused too. The bound
    // lies just under 2^63, so the conversion below is defined for all that passes. Halves go to
    // even: 2.5 gives 2 and 3.5 gives 4.
    if (!(std::fabs(r) < 9.0e18))
        throw cm::overflowError();
    return qint64(r);
}

// A Single in its shortest decimal form: 171, 12.5.
QString singleText(float v) {
    // Whole numbers below 1e15 take the integer route, so that they show no exponent. Infinity
    // passes the floor test but not the size test, and falls through to to_chars.
    if (std::floor(v) == v && std::fabs(v) < 1e15f)
        return QString::number(qint64(v));
    char buf[32];
    // The float overload gives the shortest text that reads back as the same Single, so 0.1f stays
    // 0.1 instead of showing the digits of its double value. to_chars writes no terminating zero,
    // hence the explicit length; toUpper turns 1e+20 into 1E+20.
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return QString::fromLatin1(buf, end - buf).toUpper();
}

QString hexText(qint64 n) {
    // Without the mask a negative number would come out with 64 bits: -1 gives FFFFFFFF here, not
    // sixteen F digits.
    if (n < 0)
        n &= 0xFFFFFFFF; // two's complement, as a Long shows it
    return QString::number(n, 16).toUpper();
}

QPixmap picture(int kind) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    switch (kind) {
    case 0: // play
        p.setBrush(QColor(0, 128, 0));
        p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(13, 8), QPoint(4, 14)}));
        break;
    case 1: // stop
        p.setBrush(QColor(160, 0, 0));
        p.drawRect(3, 3, 10, 10);
        break;
    default: // logic analyser: a pulse train
        // The filled shapes are drawn without a pen; the open pulse line needs one, or nothing
        // would appear.
        p.setPen(QPen(QColor(0, 0, 160), 1.5));
        p.drawPolyline(QPolygon({QPoint(1, 12), QPoint(4, 12), QPoint(4, 4), QPoint(8, 4), QPoint(8, 12),
                                 QPoint(11, 12), QPoint(11, 4), QPoint(15, 4)}));
        break;
    }
    return pm;
}

QToolButton* pictureButton(const QString& name, int kind, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setCheckable(true);
    b->setIcon(picture(kind));
    // Without a focus policy a click leaves the keyboard focus where it was, for example in an
    // entry box.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* captionLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
    l->setPalette(p);
    return l;
}

// The sizes of one arrangement, in twips.
struct Arrangement {
    int width, height;
    QRect details;
    QPoint chartPlace;
    QSize chartSize; // empty: the chart keeps its size
    QSize detailsLbl;
    int hexDecWidth;
};

Arrangement arrangement(bool clump, bool graph) {
    // Without the graph the clump setting has no effect. The chart is not hidden but moved to
    // 10000, 10000, outside the 7380 by 1905 area, and its size stays as it was. A twip is 1/1440
    // inch, so 7380 twips are 492 pixels at 96 dots per inch.
    if (!graph)
        return {7380, 1905, {3120, 1080, 4215, 735}, {10000, 10000}, {}, {3975, 375}, 2895};
    // Clumped, the chart moves under the bit digits and the details frame under the entry frame:
    // the control is 2400 twips narrower than in the side-by-side form below, and 1860 taller.
    if (clump)
        return {7380, 3780, {0, 1800, 3015, 1935}, {3120, 1200}, {4170, 2610}, {2775, 1575}, 1575};
    return {9780, 1920, {3120, 1080, 4215, 735}, {7440, 0}, {2250, 1890}, {3975, 375}, 2895};
}

} // namespace

// Builds all but the two entry boxes, which initialize creates. The final size is that of the
// side-by-side arrangement with the graph shown, which matches the defaults in initProperties.
ZALRegInfo::ZALRegInfo(QWidget* parent) : cm::Control(parent) {
    m_bits = new BitViews(this);
    connect(m_bits, &BitViews::clicked8, this, [this](int k) { digitClicked(k, false); });
    connect(m_bits, &BitViews::clicked16, this, [this](int k) { digitClicked(k, true); });
    buildEntryFrame();
    buildDetailsFrame();
    m_chart = new instruments::Strip(this);
    m_chart->setObjectName(QStringLiteral("SideStrip"));
    placeTwips(m_chart, 7320, 0, 2490, 1890);
    m_feed = new ChartFeed(m_chart);
    resize(twipsToPixels(9780), twipsToPixels(1920));
}

ZALRegInfo::~ZALRegInfo() {
    // A wait may still be on the stack of writeAndVerify when the control dies. It is cancelled
    // here; writeAndVerify then finds its QPointer null and returns without touching a member.
    cancelCycle();
    // The feed was given the chart, so it goes first; the chart is a child widget and is deleted
    // later by the base class.
    delete m_feed;
}

void ZALRegInfo::buildEntryFrame() {
    m_entryFrame = new QGroupBox(this);
    m_entryFrame->setObjectName(QStringLiteral("Frame4"));
    placeTwips(m_entryFrame, 0, 1080, 3012, 732);
    placeTwips(captionLabel(QStringLiteral("DecLbl"), QStringLiteral("Dec:"), m_entryFrame), 120, 140, 420,
               255);
    placeTwips(captionLabel(QStringLiteral("HexLbl"), QStringLiteral("Hex:"), m_entryFrame), 120, 440, 420,
               255);

    // Auto read: play and stop side by side, the register pointer below them.
    m_play = pictureButton(QStringLiteral("PlayOption"), 0, m_entryFrame);
    placeTwips(m_play, 1440, 120, 375, 255);
    m_stop = pictureButton(QStringLiteral("StopOption"), 1, m_entryFrame);
    placeTwips(m_stop, 1860, 120, 375, 255);
    auto* options = new QButtonGroup(this);
    // Checking one button unchecks the other, so the code elsewhere sets only the button that is
    // to be on.
    options->setExclusive(true);
    options->addButton(m_play);
    options->addButton(m_stop);
    m_stop->setChecked(true);
    m_stop->setEnabled(false);
    // Qt emits clicked for user clicks but not for setChecked. The show methods and setAutoRead
    // can therefore move the buttons without coming back through these handlers or raising
    // TimerStateChange.
    connect(m_play, &QToolButton::clicked, this, [this] { playClicked(); });
    connect(m_stop, &QToolButton::clicked, this, [this] { stopClicked(); });

    m_addressLbl = new QLabel(QStringLiteral("XX"), m_entryFrame);
    m_addressLbl->setObjectName(QStringLiteral("AddressPointerLbl"));
    m_addressLbl->setAlignment(Qt::AlignCenter);
    placeTwips(m_addressLbl, 1440, 420, 795, 255);

    m_logic = pictureButton(QStringLiteral("LogicCHK"), 2, m_entryFrame);
    m_logic->setToolTip(QStringLiteral("Logic analyzer/graph"));
    placeTwips(m_logic, 2520, 140, 255, 255);
    // Bound to clicked, so that the setChecked call in setGraphLogic does not run it a second
    // time.
    connect(m_logic, &QToolButton::clicked, this, [this](bool checked) {
        m_graphLogic = checked;
        configureGraph();
    });
}

void ZALRegInfo::buildDetailsFrame() {
    // Opaque: a new value caption repaints the frame, not the control and the window behind it.
    m_detailsFrame = new Opaque<QGroupBox>(this);
    m_detailsFrame->setObjectName(QStringLiteral("RegisterDetailsFrame"));
    placeTwips(m_detailsFrame, 3120, 1080, 4215, 735);
    auto* title = new QLabel(QStringLiteral("Register Details:"), m_detailsFrame);
    title->setObjectName(QStringLiteral("RegisterDetailsTitleLbl"));
    placeTwips(title, 120, 120, 1212, 252);
    // The value caption starts right behind the title: shrink the title's font until it fits, so
    // that a wider font than the design's does not run the two together.
    QFont titleFont = title->font();
    // The loop ends at 5 points even if the title is still too wide. A font sized in pixels has a
    // pointSizeF of -1 and is left alone.
    while (titleFont.pointSizeF() > 5.0 &&
           QFontMetrics(titleFont).horizontalAdvance(title->text()) > title->width())
        titleFont.setPointSizeF(titleFont.pointSizeF() - 0.5);
    title->setFont(titleFont);
    m_hexDecLbl = new QLabel(m_detailsFrame);
    m_hexDecLbl->setObjectName(QStringLiteral("HexDECLBL"));
    placeTwips(m_hexDecLbl, 1320, 120, 2775, 255);
    m_detailsLbl = new QLabel(m_detailsFrame);
    m_detailsLbl->setObjectName(QStringLiteral("RegisterDetailsLbl"));
    m_detailsLbl->setWordWrap(true);
    m_detailsLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(m_detailsLbl, 120, 300, 3975, 375);
}

// No entry box exists before this has run; setWordFormat and lockEntry therefore skip a null box.
// A control without a host takes the global registry.
void ZALRegInfo::initialize() {
    // The two number entry boxes come from their own library, through the host's registry.
    cm::Registry* registry = host() ? &host()->registry() : &cm::Registry::instance();
    m_boxHost = new cm::ControlHost(m_entryFrame, registry);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    m_boxHost->setAmbientFont(arial);
    m_dec = createBox(QStringLiteral("DecValueTXT"), Decimal2, 120);
    m_hex = createBox(QStringLiteral("HexValueTXT"), Hex4, 420);
}

// Sets a box up through a property bag, as if it were loaded from saved settings; the third
// argument of each write is the property's default.
cm::Control* ZALRegInfo::createBox(const QString& name, int numberBase, int top) {
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    cm::PropertyBag bag;
    bag.write(QStringLiteral("Font"), arial, QFont());
    bag.write(QStringLiteral("NumberBase"), numberBase, 0);
    bag.write(QStringLiteral("Text"), QStringLiteral("0"), QStringLiteral("Text1"));
    bag.write(QStringLiteral("DisplayUpdateIndicator"), true, false);
    cm::Control* c = m_boxHost->createControl(QString::fromLatin1(zaltxt::ids::ProgId), name, &bag);
    c->setPlacement(540, top, 795, 255);
    // The handler captures the box it belongs to, which is how entryConfirmed learns which of the
    // two was typed in.
    cm::connectEvent(c, QStringLiteral("Update"), this, [this, c](cm::EventArgs&) { entryConfirmed(c); });
    return c;
}

// Simple properties -------------------------------------------------------------------------

void ZALRegInfo::storeText(QString& field, const QString& value, const char* name) {
    // Common path for text properties: the value is stored as given and announced, and nothing on
    // screen is touched here.
    field = value;
    notifyChanged(QString::fromLatin1(name));
}

QString ZALRegInfo::RegisterDetails() const {
    return m_details;
}

void ZALRegInfo::setDetailsText(const QString& text) {
    // The property keeps the text as given; the label shows a lone CR as the line break it means.
    m_details = text;
    QString shown = text;
    // The pairs must go first. If lone CRs were replaced before them, each CR LF would become two
    // line breaks.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_detailsLbl->setText(shown);
}

void ZALRegInfo::setRegisterDetails(const QString& text) {
    setDetailsText(text);
    notifyChanged(QStringLiteral("RegisterDetails"));
}

void ZALRegInfo::setValueDEC(uchar v) {
    // The number is only kept and saved; neither the digits nor the entry boxes follow it.
    m_valueDec = v;
    notifyChanged(QStringLiteral("ValueDEC"));
}

void ZALRegInfo::setRWValue(float v) {
    // Does not redraw the digits; setFlag(false) does. A master that answers a read has to set
    // RWValue before it clears Flag, or the old value is shown.
    m_rwValue = v;
    notifyChanged(QStringLiteral("RWValue"));
}

void ZALRegInfo::setExecuteRead(bool read) {
    // Gives the direction of the pending request: true asks the master for a read, false for a
    // write of RWValue.
    m_executeRead = read;
    notifyChanged(QStringLiteral("ExecuteRead"));
}

void ZALRegInfo::setDeviceAddress(float v) {
    m_deviceAddress = v;
    notifyChanged(QStringLiteral("DeviceAddress"));
}

QString ZALRegInfo::bitText(int k) const {
    return m_bits->description(k)->text();
}

void ZALRegInfo::setBitTextProperty(int k, const QString& text) {
    setBitText(k, text);
    notifyChanged(QStringLiteral("Bit%1Text").arg(k));
}

void ZALRegInfo::setBitText(int k, const QString& text) {
    m_bits->description(k)->setText(text);
    // Bits 0 to 7 have a second label in the 8-bit view. Both must hold the same text, since
    // writeProperties saves the two under one key.
    if (k <= 7)
        m_bits->bitName(k)->setText(text);
}

void ZALRegInfo::setAddressPointer(float v) {
    guarded([&] {
        // The pointer is shown in hex without padding: 26 appears as 1A, and -1 as FFFFFFFF.
        const QString shown = hexText(cm::toLong(double(v))); // 6 before anything changes
        cancelCycle();
        m_addressPointer = v;
        m_addressLbl->setText(shown);
        notifyChanged(QStringLiteral("AddressPointer"));
        // A read-only mask belongs to one register, so a new address starts with all bits free and
        // an empty chart. The host has to set the mask after the address, not before.
        m_mask = 0;
        applyReadOnlyMask();
        m_feed->clear();
    });
}

void ZALRegInfo::setCommunicationsType(short type) {
    guarded([&] {
        if (type < 0 || type > 255)
            throw cm::overflowError(); // the view stays as it is
        cancelCycle();
        // Stored before it is applied, because applyCommunicationsType replaces a type it does not
        // know; in the other order that replacement would be lost.
        m_commType = type;
        applyCommunicationsType(type);
        notifyChanged(QStringLiteral("CommunicationsType"));
    });
}

void ZALRegInfo::setReadOnlyBitMask(const QVariant& mask) {
    guarded([&] {
        // The mask is kept even if it holds no usable number and the next call throws. The digits
        // then stay as they were, and entryConfirmed treats such a mask as empty.
        m_mask = mask;
        applyReadOnlyMask();
        notifyChanged(QStringLiteral("ReadOnlyBitMask"));
    });
}

void ZALRegInfo::setArrangeClump(bool on) {
    m_arrangeClump = on;
    arrangeControls();
    notifyChanged(QStringLiteral("ArrangeClump"));
}

void ZALRegInfo::setDisplayGraph(bool on) {
    m_displayGraph = on;
    // The logic button acts on the chart only, so it goes when the chart does; GraphLogic keeps
    // its value meanwhile.
    m_logic->setVisible(on);
    arrangeControls();
    notifyChanged(QStringLiteral("DisplayGraph"));
}

void ZALRegInfo::setGraphLogic(bool on) {
    m_graphLogic = on;
    m_logic->setChecked(on);
    configureGraph();
    notifyChanged(QStringLiteral("GraphLogic"));
}

// Transfer requests ---------------------------------------------------------------------------

void ZALRegInfo::setFlag(bool pending) {
    // The handshake with the master: true means a request is pending, false that it was served and
    // RWValue holds the result. While a verify is in progress the digits are not redrawn here,
    // because bitChanged and writeAndVerify compare the value read back with the one written
    // first.
    guarded([&] {
        m_flag = pending;
        if (pending) {
            m_bits->setAllColours(colour::Normal);
        } else if (!m_verifyInProgress) {
            valueToBits(m_rwValue);
            if (m_autoReadRunning)
                plotValue();
        }
        // Wakes writeAndVerify, which is waiting for the write or the read-back it asked for.
        if (!pending && m_wait)
            m_wait->served(!m_autoReadRunning);
        // Auto read asks for the next read at once, so Flag reads true again right after the
        // master has cleared it. This is what keeps the cycle going until it is stopped.
        if (m_autoReadRunning) {
            m_executeRead = true;
            m_flag = true;
        }
        notifyChanged(QStringLiteral("Flag"));
    });
}

void ZALRegInfo::raiseFlagSetBySlave() {
    // The cast of the type loses nothing: setCommunicationsType refuses anything outside 0 to 255,
    // and applyLoadedSettings replaces such a saved value.
    emit FlagSetBySlave(toLongArg(m_deviceAddress), toLongArg(m_addressPointer), toLongArg(m_rwValue),
                        m_executeRead, uchar(m_commType));
}

QVariantList ZALRegInfo::ListZALMControls() const {
    // The result is empty without a host. Key is the position among all controls of the host, not
    // among the managers: a manager in third place gets Key 2.
    QVariantList list;
    if (!host())
        return list;
    const int count = host()->count();
    for (int k = 0; k < count; ++k) {
        if (host()->typeName(k) != QLatin1String("ZALManager"))
            continue;
        QVariantMap member;
        member.insert(QStringLiteral("Key"), QString::number(k));
        member.insert(QStringLiteral("Name"), host()->name(k));
        member.insert(QStringLiteral("Item"), QVariant::fromValue<QObject*>(host()->control(k)));
        list << member;
    }
    return list;
}

// Auto read ---------------------------------------------------------------------------------

void ZALRegInfo::setAutoRead(bool on) {
    // m_autoRead is the property as set and saved, while m_autoReadRunning is the state of the
    // cycle. The buttons change only the second, so the two can differ after a click.
    m_autoRead = on;
    if (on)
        showAutoReadRunning();
    else
        showAutoReadStopped();
    notifyChanged(QStringLiteral("AutoRead"));
}

void ZALRegInfo::playClicked() {
    if (!m_play->isChecked())
        return;
    if (m_wait) { // no auto read while a written value waits for its verify
        m_stop->setChecked(true);
        updatePlayEnabled();
        return;
    }
    m_play->setEnabled(false);
    m_stop->setEnabled(true);
    m_autoReadRunning = true;
    m_executeRead = true;
    m_flag = true;
    emit TimerStateChange(true);
}

void ZALRegInfo::stopClicked() {
    if (!m_stop->isChecked())
        return;
    // Flag is left alone, so a read already asked for can still be served; setFlag then asks for
    // no further one.
    m_stop->setEnabled(false);
    m_autoReadRunning = false;
    updatePlayEnabled();
    emit TimerStateChange(false);
}

void ZALRegInfo::showAutoReadRunning() {
    m_play->setChecked(true);
    m_stop->setEnabled(true);
    const bool wasRunning = m_autoReadRunning;
    m_autoReadRunning = true;
    updatePlayEnabled();
    // Starting asks for a read, so that a write left in the fields is not repeated; a pending
    // write-and-verify keeps its own request.
    if (!wasRunning && !m_wait) {
        m_executeRead = true;
        m_flag = true;
    }
}

void ZALRegInfo::showAutoReadStopped() {
    m_stop->setChecked(true);
    m_stop->setEnabled(false);
    m_autoReadRunning = false;
    updatePlayEnabled();
}

void ZALRegInfo::updatePlayEnabled() {
    // The result depends on m_autoReadRunning and m_wait, so this has to be called after either of
    // them changes.
    m_play->setEnabled(!m_autoReadRunning && !m_wait);
}

// Bit display and editing -----------------------------------------------------------------

void ZALRegInfo::digitClicked(int bit, bool wordDigit) {
    if (m_verifyInProgress || m_wait)
        return; // one transfer at a time
    BitDigit* d = wordDigit ? m_bits->digit16(bit) : m_bits->digit8(bit);
    // A 16-bit digit turns any text other than 1 into 1. An 8-bit digit raises DataChange first
    // and changes only if it holds 0 or 1; other text, which saved properties can bring in, stays.
    if (wordDigit) {
        d->setText(d->text() == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
    } else {
        QPointer<ZALRegInfo> self(this);
        emit DataChange();
        if (!self)
            return;
        if (d->text() == QLatin1String("1"))
            d->setText(QStringLiteral("0"));
        else if (d->text() == QLatin1String("0"))
            d->setText(QStringLiteral("1"));
    }
    bitChanged(bit);
}

void ZALRegInfo::bitChanged(int k) {
    // Writes the new value and reads it back through two FlagSetBySlave events. The comparison
    // further down needs the answer in m_rwValue when the second emit returns, so the handler must
    // serve the request before it returns.
    QPointer<ZALRegInfo> self(this);
    m_verifyInProgress = true;
    QList<BitDigit*> marked{m_bits->digit16(k)};
    if (k < 8)
        marked.prepend(m_bits->digit8(k));
    for (BitDigit* d : marked)
        d->setForeColor(colour::Marked);
    const double written = bitsToValue();

    m_executeRead = false;
    m_rwValue = float(written);
    m_flag = true;
    raiseFlagSetBySlave();
    if (!self)
        return;
    // Set again in full, since serving the write may have cleared Flag. The second event asks for
    // the read-back.
    m_executeRead = true;
    m_flag = true;
    raiseFlagSetBySlave();
    if (!self)
        return;

    // Every written value is at most 65535 and so exact in a Single, which makes the plain
    // comparison valid. Example: the digits show 15 and bit 7 is clicked, so 143 is written. If 15
    // comes back, the digit returns to 0 but stays marked, showing that the write did not take.
    if (double(m_rwValue) == written) {
        for (BitDigit* d : marked)
            d->setForeColor(colour::Normal);
    }
    try {
        valueToBits(m_rwValue);
    } catch (const XfcError&) {
        // A read-back beyond sixteen bits cannot be shown; the digits stay as they are.
    }
    m_verifyInProgress = false;
}

double ZALRegInfo::bitsToValue() const {
    // Any text but 0 counts as a set bit. The loop runs from the highest digit down, so 101 builds
    // up as 1, 2, 5.
    auto bitOf = [](const BitDigit* d) { return d->text() == QLatin1String("0") ? 0 : 1; };
    int value = 0;
    const int width = m_bits->width(m_wordFormat);
    for (int k = width - 1; k >= 0; --k)
        value = value * 2 + bitOf(m_bits->digit(m_wordFormat, k));
    return value;
}

void ZALRegInfo::valueToBits(double v) {
    const qint64 n = wholeNumber(v);
    // The limit is 16 bits in both views. In the 8-bit view 300 is accepted: the digits show its
    // low byte, 00101100, while the caption gives the full value as Value:300d,12Ch.
    if (n < 0 || n > 0xFFFF)
        throw cm::overflowError(); // before anything on screen changes
    const int width = m_bits->width(m_wordFormat);
    for (int k = 0; k < width; ++k)
        m_bits->digit(m_wordFormat, k)->setText((n >> k) & 1 ? QStringLiteral("1") : QStringLiteral("0"));
    showHexDecCaption(v);
}

void ZALRegInfo::showHexDecCaption(double v) {
    // The decimal part keeps a fraction and the hex part is rounded, halves to even: 12.5 shows as
    // Value:12.5d,Ch.
    m_hexDecLbl->setText(QStringLiteral("Value:") + singleText(float(v)) + QStringLiteral("d,") +
                         hexText(wholeNumber(v)) + QStringLiteral("h"));
}

void ZALRegInfo::applyCommunicationsType(int type) {
    switch (type) {
    case ids::D16_AP8_DA8:
        setWordFormat(true);
        break;
    case ids::D8_AP8_DA8:
    case ids::D8_DA8:
    case ids::D8_AP16_DA8:
        setWordFormat(false);
        break;
    default:
        // An unknown type falls back to the 8-bit view, and the stored type is changed with it, so
        // the property reads back as the type in use.
        setWordFormat(false);
        m_commType = ids::D8_AP8_DA8;
        break;
    }
    // Comes after the switch because the feed is configured with the word format chosen there.
    configureGraph();
}

void ZALRegInfo::setWordFormat(bool wide) {
    m_wordFormat = wide;
    m_bits->setAllColours(colour::Normal);
    m_bits->showWordView(wide);
    const int nibbles = wide ? 4 : 2;
    for (cm::Control* c : {m_dec, m_hex}) {
        if (!c)
            continue;
        // Four nibbles allow entries up to FFFF, two up to FF. The text goes back to 0, so no
        // entry too wide for the new view is left in a box.
        box(c).setMaxNibbles(nibbles);
        box(c).setText(QStringLiteral("0"));
    }
}

void ZALRegInfo::applyReadOnlyMask() {
    const qint64 mask = wholeNumber(cm::toDouble(m_mask)); // 13 or 6 before any digit changes
    auto apply = [](BitDigit* d, bool free) {
        d->setEnabled(free);
        d->setForeColor(free ? colour::Normal : colour::ReadOnly);
    };
    // A set mask bit makes its digit read-only: mask 129, hex 81, locks bits 7 and 0. Both views
    // are updated, so the one not in use is right when it is shown.
    for (int k = 7; k >= 0; --k)
        apply(m_bits->digit8(k), !(mask & (qint64(1) << k)));
    for (int k = 15; k >= 0; --k)
        apply(m_bits->digit16(k), !(mask & (qint64(1) << k)));
}

// Value entry, write and verify -----------------------------------------------------------

void ZALRegInfo::entryConfirmed(cm::Control* typedIn) {
    if (m_verifyInProgress || m_wait)
        return; // the boxes are locked while a value waits for its verify
    try {
        QPointer<ZALRegInfo> self(this);
        emit DataChange();
        if (!self)
            return;
        cm::Control* other = typedIn == m_dec ? m_hex : m_dec;

        // The entry is rounded and held to the view's width before the read-only bits are merged.
        const qint64 full = m_wordFormat ? 0xFFFF : 0xFF;
        // Example for the 8-bit view: 300 is held to 255, a negative entry becomes 0, and so does
        // one that is not a number.
        const double entry = cm::roundHalfEven(box(typedIn).Value());
        const qint64 e = std::isnan(entry) ? 0 : qint64(std::clamp(entry, 0.0, double(full)));
        qint64 mask = 0;
        try {
            // Cutting the mask to the view's width lets FFFF, or -1, count as fully read-only in
            // the 8-bit view as well.
            mask = wholeNumber(cm::toDouble(m_mask)) & full;
        } catch (const XfcError&) {
            mask = 0; // a mask that holds no number masks nothing, as an empty one
        }
        // The read-only bits keep the bits of the current value (not a value held to the width).
        const double rw = cm::roundHalfEven(m_rwValue);
        const qint64 current = std::fabs(rw) < 9.0e18 ? qint64(rw) & full : 0;
        // With entry FF, mask 0F and current value 35, all hex, the upper half comes from the
        // entry and the lower half from the register, which gives F5.
        const qint64 value = mask == 0 ? e : ((e & ~mask) | (current & mask)) & full;
        // With every bit read-only there is nothing to write, and writeAndVerify only reads the
        // register.
        const bool readOnlyRegister = mask == full;

        const MasterWait::Outcome outcome = writeAndVerify(double(value), readOnlyRegister);
        if (!self)
            return;
        switch (outcome) {
        case MasterWait::Served: {
            // The boxes show what was written; with nothing written, what was read.
            const double shown = readOnlyRegister ? double(m_rwValue) : double(value);
            box(m_dec).setValue(shown);
            box(m_hex).setValue(shown);
            box(other).setClearIndicator(true);
            box(typedIn).setClearIndicator(true);
            break;
        }
        case MasterWait::TimedOut:
            // The entry was not confirmed: it stays in its box, marked as edited.
            QTimer::singleShot(0, typedIn, [typedIn] {
                if (auto* text = typedIn->findChild<QLineEdit*>(QStringLiteral("TextBox"))) {
                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier,
                                     QStringLiteral("\x1b"));
                    QCoreApplication::sendEvent(text, &escape);
                }
            });
            break;
        // cancelCycle has already withdrawn the request, and the boxes are left to whatever the
        // new register or shape has set.
        case MasterWait::Cancelled:
            break;
        }
    } catch (const XfcError&) {
        // An event handler ends here; the boxes keep what they show.
    }
}

MasterWait::Outcome ZALRegInfo::writeAndVerify(double value, bool readOnlyRegister) {
    // Posts the write, waits until setFlag reports it served, then does the same for the
    // read-back. The wait object lives on this stack frame, so m_wait must be cleared before a
    // normal return. Only one cycle may run at a time, which entryConfirmed ensures by refusing
    // entries while m_wait is set.
    QPointer<ZALRegInfo> self(this);
    MasterWait wait;
    m_wait = &wait;
    m_verifyInProgress = true;
    // Follows the assignment of m_wait, since lockEntry also updates the play button, which stays
    // disabled while m_wait is set.
    lockEntry(true);

    // Mark the digits whose state the write is to change.
    const int width = m_bits->width(m_wordFormat);
    const qint64 written = qint64(value);
    const qint64 shownBefore = qint64(bitsToValue());
    QList<quint32> before;
    for (int k = 0; k < width; ++k) {
        BitDigit* d = m_bits->digit(m_wordFormat, k);
        before << d->foreColor();
        // The exclusive or picks the digits that will change: writing 1100 over 1010 gives 0110,
        // so bits 1 and 2 are marked. The old colours are saved first for the timeout case.
        if (!readOnlyRegister && ((written ^ shownBefore) >> k) & 1)
            d->setForeColor(colour::Marked);
    }

    MasterWait::Outcome outcome = MasterWait::Served;
    if (!readOnlyRegister) {
        m_rwValue = float(value);
        m_executeRead = false;
        m_flag = true;
        outcome = wait.wait();
        // If the control was destroyed during the wait, its members are gone; not even m_wait may
        // be reset.
        if (!self)
            return MasterWait::Cancelled;
    }
    // The read-back is requested only after a served write. After a timeout or a cancel a new
    // request would undo the withdrawal.
    if (outcome == MasterWait::Served) {
        m_executeRead = true;
        m_flag = true;
        outcome = wait.wait();
        if (!self)
            return MasterWait::Cancelled;
    }
    m_wait = nullptr;

    if (outcome == MasterWait::TimedOut) {
        // Withdraw the request that nobody served and show the digits as they were.
        m_flag = false;
        // Back to reading, so that a later request does not repeat the write that was not served.
        m_executeRead = true;
        for (int k = 0; k < width; ++k)
            m_bits->digit(m_wordFormat, k)->setForeColor(before[k]);
    } else if (outcome == MasterWait::Served) {
        const double r = cm::roundHalfEven(m_rwValue);
        // NaN fails both comparisons and so ends in the branch that marks every digit. The range
        // is the one valueToBits accepts, so the call below does not throw.
        if (r >= 0 && r <= 0xFFFF) {
            const qint64 read = qint64(r);
            if (!readOnlyRegister) {
                for (int k = 0; k < width; ++k) {
                    // Bits that came back other than written stay marked; the rest return to
                    // normal. For a fully read-only register nothing was written, so the colours
                    // stay.
                    const bool differs = ((read ^ written) >> k) & 1;
                    m_bits->digit(m_wordFormat, k)->setForeColor(differs ? colour::Marked : colour::Normal);
                }
            }
            m_rwValue = float(read);
            valueToBits(m_rwValue);
        } else {
            // Nothing sensible was read back: every digit stays marked.
            for (int k = 0; k < width; ++k)
                m_bits->digit(m_wordFormat, k)->setForeColor(colour::Marked);
        }
    }
    m_verifyInProgress = false;
    // Runs after m_wait is cleared; otherwise updatePlayEnabled would leave the play button
    // disabled.
    lockEntry(false);
    return outcome;
}

void ZALRegInfo::lockEntry(bool locked) {
    m_bits->setClickable(!locked);
    for (cm::Control* c : {m_dec, m_hex}) {
        if (c)
            box(c).setEnabled(!locked);
    }
    updatePlayEnabled();
}

void ZALRegInfo::cancelCycle() {
    // Without a waiting cycle this does nothing, so the setters can call it every time. m_wait is
    // not cleared here: writeAndVerify does that once its wait returns, and new entries are
    // refused until then.
    if (!m_wait)
        return;
    // The host has moved on to another register or shape: the cycle's request is withdrawn.
    m_flag = false;
    m_executeRead = true;
    m_verifyInProgress = false;
    m_wait->cancel();
}

// Strip chart and layout --------------------------------------------------------------------

void ZALRegInfo::arrangeControls() {
    // A nested call while the parts are being moved returns at once.
    if (m_arranging)
        return;
    m_arranging = true;
    m_feed->clear();
    const Arrangement a = arrangement(m_arrangeClump, m_displayGraph);
    resize(twipsToPixels(a.width), twipsToPixels(a.height));
    placeTwips(m_detailsFrame, a.details.left(), a.details.top(), a.details.width(), a.details.height());
    QRect chart = m_chart->geometry();
    chart.moveTopLeft(QPoint(twipsToPixels(a.chartPlace.x()), twipsToPixels(a.chartPlace.y())));
    // With no size given, the chart keeps the one from the arrangement before, and only its place
    // changes.
    if (!a.chartSize.isEmpty())
        chart.setSize(QSize(twipsToPixels(a.chartSize.width()), twipsToPixels(a.chartSize.height())));
    m_chart->setGeometry(chart);
    m_detailsLbl->resize(twipsToPixels(a.detailsLbl.width()), twipsToPixels(a.detailsLbl.height()));
    m_hexDecLbl->resize(twipsToPixels(a.hexDecWidth), m_hexDecLbl->height());
    m_arranging = false;
}

void ZALRegInfo::configureGraph() {
    m_feed->configure(m_graphLogic, m_wordFormat);
}

void ZALRegInfo::plotValue() {
    m_feed->plot(m_rwValue, m_graphLogic, m_wordFormat);
}

// Saved properties ------------------------------------------------------------------------

void ZALRegInfo::initProperties() {
    // Defaults for a new control. They match the defaults in readProperties, and a change to one
    // needs the same change in the other.
    m_hexTip.clear();
    m_decTip.clear();
    m_autoReadTip.clear();
    m_updateTip.clear();
    m_valueHex = QStringLiteral("0");
    m_valueDec = 0;
    m_valueBin = QStringLiteral("0");
    m_autoRead = false;
    m_rwValue = 0;
    m_addressPointer = 0;
    m_executeRead = true;
    m_flag = false;
    m_master.clear();
    m_mask = 0;
    m_arrangeClump = false;
    m_displayGraph = true;
    m_graphLogic = false;
    m_binTip = QStringLiteral("Click to Change");
    m_wordFormat = false;
    m_commType = 0;
}

// Fills the fields directly instead of going through the setters, so loading announces no changes
// and makes no read or write request. applyLoadedSettings then brings the view into line.
void ZALRegInfo::readProperties(const cm::PropertyBag& bag) {
    const QString zero = QStringLiteral("0");
    for (int k = 0; k < 8; ++k) {
        const QString digit = bag.readString(QStringLiteral("Bit%1Bit").arg(k), zero);
        m_bits->digit8(k)->setText(digit);
        m_bits->digit16(k)->setText(digit);
    }
    for (int k = 8; k < 16; ++k)
        m_bits->digit16(k)->setText(bag.readString(QStringLiteral("Bit%1Bit").arg(k), zero));
    for (int k = 0; k < 16; ++k)
        setBitText(k, bag.readString(QStringLiteral("Bit%1Text").arg(k), QStringLiteral("Bit %1").arg(k)));
    setDetailsText(bag.readString(QStringLiteral("RegisterDetails"), QString()));
    m_hexTip = bag.readString(QStringLiteral("HexTxtBoxToolTipText"), QString());
    m_decTip = bag.readString(QStringLiteral("DecTxtBoxToolTipText"), QString());
    m_autoReadTip = bag.readString(QStringLiteral("AutoReadToolTipText"), QString());
    m_updateTip = bag.readString(QStringLiteral("UpdateDecHexToolTipText"), QString());
    m_valueHex = bag.readString(QStringLiteral("ValueHEX"), zero);
    m_valueDec = bag.readByte(QStringLiteral("ValueDEC"), 0);
    m_valueBin = bag.readString(QStringLiteral("ValueBIN"), zero);
    m_autoRead = bag.readBoolean(QStringLiteral("AutoRead"), false);
    m_rwValue = bag.readSingle(QStringLiteral("RWValue"), 0);
    m_addressPointer = bag.readSingle(QStringLiteral("AddressPointer"), 0);
    m_executeRead = bag.readBoolean(QStringLiteral("ExecuteRead"), true);
    m_flag = bag.readBoolean(QStringLiteral("Flag"), false);
    m_master = bag.readString(QStringLiteral("Master"), QString());
    m_mask = bag.read(QStringLiteral("ReadOnlyBitMask"), 0);
    m_arrangeClump = bag.readBoolean(QStringLiteral("ArrangeClump"), false);
    m_displayGraph = bag.readBoolean(QStringLiteral("DisplayGraph"), true);
    m_graphLogic = bag.readBoolean(QStringLiteral("GraphLogic"), false);
    m_binTip = bag.readString(QStringLiteral("BinDigitstoolTipText"), QStringLiteral("Click to Change"));
    // The word format in use follows from the communications type: applyLoadedSettings sets
    // m_wordFormat anew, so the saved value read here does not last.
    m_wordFormat = bag.readBoolean(QStringLiteral("WordFormat"), false);
    m_commType = bag.readInteger(QStringLiteral("CommunicationsType"), 0);
    applyLoadedSettings();
}

void ZALRegInfo::applyLoadedSettings() {
    // A saved type that is no byte counts as an unknown type: the 8-bit view, type 0.
    applyCommunicationsType(m_commType >= 0 && m_commType <= 255 ? m_commType : -1);
    // The chart already knows the loaded GraphLogic, as applyCommunicationsType ends by
    // configuring it; only the button is left to match.
    m_logic->setVisible(m_displayGraph);
    m_logic->setChecked(m_graphLogic);
}

// The keys must stay the same as in readProperties: a key renamed on one side only would load as
// its default.
void ZALRegInfo::writeProperties(cm::PropertyBag& bag) const {
    const QString zero = QStringLiteral("0");
    bag.write(QStringLiteral("RegisterDetails"), m_details, QString());
    bag.write(QStringLiteral("HexTxtBoxToolTipText"), m_hexTip, QString());
    bag.write(QStringLiteral("DecTxtBoxToolTipText"), m_decTip, QString());
    bag.write(QStringLiteral("AutoReadToolTipText"), m_autoReadTip, QString());
    bag.write(QStringLiteral("UpdateDecHexToolTipText"), m_updateTip, QString());
    // Bits 0 to 7 have a digit in both views and are written twice under one key.
    for (int k = 0; k < 8; ++k) {
        bag.write(QStringLiteral("Bit%1Bit").arg(k), m_bits->digit8(k)->text(), zero);
        bag.write(QStringLiteral("Bit%1Bit").arg(k), m_bits->digit16(k)->text(), zero);
    }
    for (int k = 8; k < 16; ++k)
        bag.write(QStringLiteral("Bit%1Bit").arg(k), m_bits->digit16(k)->text(), zero);
    for (int k = 0; k < 8; ++k) {
        const QString key = QStringLiteral("Bit%1Text").arg(k), def = QStringLiteral("Bit %1").arg(k);
        bag.write(key, m_bits->bitName(k)->text(), def);
        bag.write(key, m_bits->description(k)->text(), def);
    }
    for (int k = 8; k < 16; ++k)
        bag.write(QStringLiteral("Bit%1Text").arg(k), m_bits->description(k)->text(),
                  QStringLiteral("Bit %1").arg(k));
    bag.write(QStringLiteral("ValueHEX"), m_valueHex, 0);
    bag.write(QStringLiteral("ValueDEC"), m_valueDec, 0);
    bag.write(QStringLiteral("ValueBIN"), m_valueBin, 0);
    bag.write(QStringLiteral("AutoRead"), m_autoRead, false);
    bag.write(QStringLiteral("RWValue"), m_rwValue, 0);
    bag.write(QStringLiteral("AddressPointer"), m_addressPointer, 0);
    bag.write(QStringLiteral("ExecuteRead"), m_executeRead, true);
    bag.write(QStringLiteral("Flag"), m_flag, false);
    bag.write(QStringLiteral("Master"), m_master, QString());
    bag.write(QStringLiteral("ReadOnlyBitMask"), m_mask, 0);
    bag.write(QStringLiteral("ArrangeClump"), m_arrangeClump, false);
    bag.write(QStringLiteral("DisplayGraph"), m_displayGraph, true);
    bag.write(QStringLiteral("GraphLogic"), m_graphLogic, false);
    bag.write(QStringLiteral("BinDigitstoolTipText"), m_binTip, QStringLiteral("Click to Change"));
    bag.write(QStringLiteral("WordFormat"), m_wordFormat, false);
    bag.write(QStringLiteral("CommunicationsType"), m_commType, qint8(0));
}

QWidget* ZALRegInfo::showPropertyPages() {
    // A control without class information gets a dialog with an empty page list. The dialog is not
    // modal and deletes itself when closed, so the returned pointer must not be used after that.
    auto* dialog = new PropertyPagesDialog(this, classInfo() ? classInfo()->propertyPages : QStringList());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

} // namespace zalreginfo
