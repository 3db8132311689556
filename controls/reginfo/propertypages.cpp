/*
 * Builds the three property pages and carries values between their widgets and the first selected
 * control, reading and writing its properties by name. SelectionChanged() fills the widgets, edits
 * mark the page as changed, and ApplyChanges() writes back; with no control selected, both do
 * nothing. Hexadecimal boxes go through hexBoxText() and parseHexBox(). Input that cannot be
 * parsed leaves ApplyChanges() as an XfcError, the type that PropertyPagesDialog catches and
 * displays. registerPages() supplies the factories by which the pages are created.
 */
#include "controls/reginfo/propertypages.h"

#include "controls/reginfo/zalreginfoids.h"
#include "platform/controlmodel/automation.h"
#include "platform/controlmodel/dispatch.h"
#include "platform/controlmodel/registry.h"
#include "platform/winui/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <cmath>

namespace zalreginfo {

using winui::twipsToPixels;

namespace {

void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// The object name is the same constant under which registerPages() registers the page, and the
// window title becomes the tab's caption in PropertyPagesDialog.
void setUpPage(cm::PropertyPage* page, const char* name, const QString& caption) {
    page->setObjectName(QString::fromLatin1(name));
    page->setWindowTitle(caption);
    page->setFixedSize(twipsToPixels(5925), twipsToPixels(3495));
}

QLabel* pageLabel(const QString& text, int left, int top, int width, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    place(l, left, top, width, 240);
    return l;
}

// Listens to textEdited, which Qt emits for the user's typing but not for setText().
// SelectionChanged() can therefore fill the box without marking the page as changed; textChanged
// would fire for both.
QLineEdit* textBox(const QString& name, int left, int top, int width, cm::PropertyPage* page) {
    auto* b = new QLineEdit(page);
    b->setObjectName(name);
    place(b, left, top, width, 330);
    QObject::connect(b, &QLineEdit::textEdited, page, [page] { page->setChanged(true); });
    return b;
}

// clicked is emitted for the user's action but not for setChecked(), so filling the page leaves
// its changed state alone.
QCheckBox* checkBox(const QString& name, const QString& caption, int top, cm::PropertyPage* page) {
    auto* c = new QCheckBox(caption, page);
    c->setObjectName(name);
    place(c, 3600, top, 2700, 285);
    QObject::connect(c, &QCheckBox::clicked, page, [page] { page->setChanged(true); });
    return c;
}

// A page works on one control even when several are selected. The result is null for an empty
// selection, so callers test it before use.
cm::Control* firstSelected(const cm::PropertyPage* page) {
    const QList<cm::Control*> selected = page->SelectedControls();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Only builds the error; the caller throws it. The kind brings its own article, as in "a
// hexadecimal number". All three texts go into one arg() call, which replaces them in a single
// pass, so a "%1" typed by the user is not taken for a placeholder.
XfcError notANumber(const QString& field, const QString& text, const QString& kind) {
    return XfcError(cm::err::TypeMismatch,
                    QStringLiteral("%1 \"%2\" is not %3; nothing was applied.").arg(field, text, kind));
}

} // namespace

// Negative values appear as 32-bit two's complement: -1 is masked to FFFFFFFF, while 65535 simply
// gives FFFF. Magnitudes from 4294967296 upwards do not fit eight digits and are shown by
// standardText() instead.
QString hexBoxText(double v) {
    const double r = cm::roundHalfEven(v);
    // Written as a negated "less than" so that NaN, for which every such comparison is false, also
    // leaves here and never reaches the integer conversion below.
    if (!(std::fabs(r) < 4294967296.0))
        return cm::standardText(v);
    const qint64 n = qint64(r);
    return QString::number(n < 0 ? n & 0xFFFFFFFF : n, 16).toUpper();
}

// Blanks around the text are ignored. "&H1F" and "1f" both give 31, while an empty text, "-1" and
// "0x1F" give nothing. Eight digits at most keep the number within 32 bits, so the conversion
// cannot overflow and a double holds it exactly. The result is never negative: "FFFFFFFF" gives
// 4294967295.
std::optional<double> parseHexBox(const QString& text) {
    static const QRegularExpression hex(QStringLiteral("^(?:&[Hh])?([0-9A-Fa-f]{1,8})$"));
    const QRegularExpressionMatch m = hex.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    return double(m.captured(1).toULongLong(nullptr, 16));
}

// ZALRegInfoToolTips ------------------------------------------------------------------------

ToolTipsPage::ToolTipsPage(QWidget* parent) : cm::PropertyPage(parent) {
    setUpPage(this, ids::ToolTipsPage, QStringLiteral("ZALRegInfoToolTips"));
    QLineEdit* autoRead = textBox(QStringLiteral("txtAutoReadToolTipText"), 2400, 240, 3300, this);
    pageLabel(QStringLiteral("Auto Read Tool Tip Text:"), 120, 360, 2700, this);
    QLineEdit* update = textBox(QStringLiteral("txtUpdateDecHexToolTipText"), 2400, 720, 3300, this);
    pageLabel(QStringLiteral("Update DecHex Tool Tip Text:"), 120, 765, 2700, this);
    QLineEdit* bin = textBox(QStringLiteral("txtBinDigitstoolTipText"), 2400, 1200, 3300, this);
    pageLabel(QStringLiteral("Bin Digits tool Tip Text:"), 120, 1320, 2700, this);
    QLineEdit* hex = textBox(QStringLiteral("txtHexTxtBoxToolTipText"), 2400, 1680, 3300, this);
    pageLabel(QStringLiteral("Hex Txt Box Tool Tip Text:"), 120, 1800, 2700, this);
    QLineEdit* dec = textBox(QStringLiteral("txtDecTxtBoxToolTipText"), 2400, 2160, 3300, this);
    pageLabel(QStringLiteral("Dec Txt Box Tool Tip Text:"), 90, 2280, 2700, this);
    // A label placed at 120 with a width of 2700 reaches 2820 twips, but the boxes begin at 2400.
    // The labels were created later and would otherwise lie on top of the boxes.
    for (QLineEdit* b : {autoRead, update, bin, hex, dec})
        b->raise(); // above the long labels
    // The one table that both SelectionChanged() and ApplyChanges() walk through: a further text
    // needs its box and an entry here, and no change in those two.
    m_fields = {{"UpdateDecHexToolTipText", update},
                {"AutoReadToolTipText", autoRead},
                {"DecTxtBoxToolTipText", dec},
                {"HexTxtBoxToolTipText", hex},
                {"BinDigitstoolTipText", bin}};
}

void ToolTipsPage::SelectionChanged() {
    cm::Control* c = firstSelected(this);
    if (!c)
        return;
    const cm::Dispatch d(c);
    for (const Field& f : m_fields)
        f.box->setText(cm::toString(d.get(QString::fromLatin1(f.property))));
}

// Writes all the texts back, including those the user did not touch.
void ToolTipsPage::ApplyChanges() {
    cm::Control* c = firstSelected(this);
    if (!c)
        return;
    const cm::Dispatch d(c);
    for (const Field& f : m_fields)
        d.set(QString::fromLatin1(f.property), f.box->text());
}

// ZALRegInfoCommunications ------------------------------------------------------------------

CommunicationsPage::CommunicationsPage(QWidget* parent) : cm::PropertyPage(parent) {
    setUpPage(this, ids::CommunicationsPage, QStringLiteral("ZALRegInfoCommunications"));
    m_master = new QComboBox(this);
    m_master->setObjectName(QStringLiteral("AvailableMControlsCombo"));
    m_master->setEditable(true);
    // A typed name stays the current text without being added to the list.
    m_master->setInsertPolicy(QComboBox::NoInsert);
    place(m_master, 2520, 960, 1872, 315);
    // This signal covers both typing and picking from the list, but it also fires when code
    // changes the text. That is why SelectionChanged() blocks the combo box's signals while it
    // fills it.
    connect(m_master, &QComboBox::currentTextChanged, this, [this] { setChanged(true); });
    place(new QLabel(QStringLiteral("Master Controller:"), this), 360, 960, 1380, 240);
    m_interval = textBox(QStringLiteral("txtAutoReadTimerInterval"), 2520, 1320, 780, this);
    place(new QLabel(QStringLiteral("AutoRead Timer Interval (ms):"), this), 360, 1320, 2220, 240);
    m_flag = checkBox(QStringLiteral("chkFlag"), QStringLiteral("Service Flag"), 1440, this);
    m_rwValue = textBox(QStringLiteral("txtRWValue"), 2520, 1800, 780, this);
    place(new QLabel(QStringLiteral("Read/Write Value(Hex):"), this), 360, 1800, 1860, 240);
    m_autoRead = checkBox(QStringLiteral("chkAutoRead"), QStringLiteral("AutoRead"), 1800, this);
    m_executeRead = checkBox(QStringLiteral("chkExecuteRead"), QStringLiteral("ExecuteRead"), 2160, this);
    m_addressPointer = textBox(QStringLiteral("txtAddressPointer"), 2520, 2280, 780, this);
    place(new QLabel(QStringLiteral("Address Pointer (Hex):"), this), 360, 2280, 1620, 240);
    // The interval label ends at 360 + 2220 = 2580 twips, past the left edge of the fields at
    // 2520, so the fields have to lie above it.
    for (QWidget* w : std::initializer_list<QWidget*>{m_master, m_interval, m_rwValue, m_addressPointer})
        w->raise();
}

void CommunicationsPage::SelectionChanged() {
    cm::Control* c = firstSelected(this);
    if (!c)
        return;
    const cm::Dispatch d(c);
    const QVariantList masters = d.call(QStringLiteral("ListZALMControls")).toList();
    m_master->blockSignals(true); // filling is no edit
    // The list is filled once and kept for later selections. If the control reports no masters, it
    // stays empty and the next selection tries again.
    if (m_master->count() == 0 && !masters.isEmpty()) {
        m_master->clear();
        m_master->addItem(QStringLiteral("None"));
        for (const QVariant& m : masters)
            m_master->addItem(m.toMap().value(QStringLiteral("Name")).toString());
    }
    const QString master = cm::toString(d.get(QStringLiteral("Master")));
    // Adding the first item to an empty combo box makes that item current, here "None". Dropping
    // the current index leaves no entry selected when the control has no master.
    if (master.isEmpty())
        m_master->setCurrentIndex(-1);
    m_master->setEditText(master);
    m_master->blockSignals(false);
    m_flag->setChecked(cm::toBoolean(d.get(QStringLiteral("Flag"))));
    m_executeRead->setChecked(cm::toBoolean(d.get(QStringLiteral("ExecuteRead"))));
    m_addressPointer->setText(hexBoxText(cm::toDouble(d.get(QStringLiteral("AddressPointer")))));
    m_rwValue->setText(hexBoxText(cm::toDouble(d.get(QStringLiteral("RWValue")))));
    m_interval->setText(cm::toString(d.get(QStringLiteral("AutoReadTimerInterval"))));
}

void CommunicationsPage::ApplyChanges() {
    cm::Control* c = firstSelected(this);
    if (!c)
        return;
    // Every number is checked before anything is written, so a bad one changes nothing.
    const auto pointer = parseHexBox(m_addressPointer->text());
    if (!pointer)
        throw notANumber(QStringLiteral("Address Pointer (Hex):"), m_addressPointer->text(),
                         QStringLiteral("a hexadecimal number"));
    const auto value = parseHexBox(m_rwValue->text());
    if (!value)
        throw notANumber(QStringLiteral("Read/Write Value(Hex):"), m_rwValue->text(),
                         QStringLiteral("a hexadecimal number"));
    const auto interval = cm::parseNumber(m_interval->text());
    // The limit applies to the rounded magnitude, which keeps the interval within a signed 32-bit
    // integer: 2147483647 passes, 2147483648 does not.
    if (!interval || std::fabs(cm::roundHalfEven(*interval)) > 2147483647.0)
        throw notANumber(QStringLiteral("AutoRead Timer Interval (ms):"), m_interval->text(),
                         QStringLiteral("a whole number of milliseconds"));

    const cm::Dispatch d(c);
    // The master is passed on as plain text, whether picked or typed, so choosing the first entry
    // writes the word "None".
    d.set(QStringLiteral("Master"), m_master->currentText());
    d.set(QStringLiteral("Flag"), m_flag->isChecked());
    d.set(QStringLiteral("ExecuteRead"), m_executeRead->isChecked());
    d.set(QStringLiteral("AddressPointer"), *pointer);
    d.set(QStringLiteral("RWValue"), *value);
    d.set(QStringLiteral("AutoReadTimerInterval"), *interval);
}

// ZALRegInfoDetails -------------------------------------------------------------------------

DetailsPage::DetailsPage(QWidget* parent) : cm::PropertyPage(parent) {
    setUpPage(this, ids::DetailsPage, QStringLiteral("ZALRegInfo Details"));
    pageLabel(QStringLiteral("Register Details:"), 1050, 960, 2700, this);
    m_details = new QPlainTextEdit(this);
    m_details->setObjectName(QStringLiteral("txtRegisterDetails"));
    m_details->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(m_details, 1050, 1215, 3525, 690);
    // textChanged fires for setPlainText() too, unlike the textEdited signal of the single-line
    // boxes, so SelectionChanged() has to block it while filling.
    connect(m_details, &QPlainTextEdit::textChanged, this, [this] { setChanged(true); });
}

void DetailsPage::SelectionChanged() {
    cm::Control* c = firstSelected(this);
    if (!c)
        return;
    m_details->blockSignals(true); // filling is no edit
    m_details->setPlainText(cm::toString(cm::Dispatch(c).get(QStringLiteral("RegisterDetails"))));
    m_details->blockSignals(false);
}

// toPlainText() separates lines with a single "\n", and the details reach the control in that
// form.
void DetailsPage::ApplyChanges() {
    if (cm::Control* c = firstSelected(this))
        cm::Dispatch(c).set(QStringLiteral("RegisterDetails"), m_details->toPlainText());
}

// The names must be the constants that the control's class description lists as its property
// pages, because PropertyPagesDialog asks the registry for a page by name. Each factory passes on
// the parent it is given, which in the dialog is the tab widget.
void registerPages(cm::Registry* registry) {
    registry->registerPage(
        {QString::fromLatin1(ids::CommunicationsPage), ids::CommunicationsPageId,
         [](QWidget* parent) -> cm::PropertyPage* { return new CommunicationsPage(parent); }});
    registry->registerPage({QString::fromLatin1(ids::ToolTipsPage), ids::ToolTipsPageId,
                            [](QWidget* parent) -> cm::PropertyPage* { return new ToolTipsPage(parent); }});
    registry->registerPage({QString::fromLatin1(ids::DetailsPage), ids::DetailsPageId,
                            [](QWidget* parent) -> cm::PropertyPage* { return new DetailsPage(parent); }});
}

} // namespace zalreginfo
