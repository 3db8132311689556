/*
 * Keeps a text box to one number in the chosen base: characters are filtered as they arrive, and
 * the size of the number is checked afterwards. Typed characters come in through textBoxCharacter
 * and inserted text through textBoxFilter; a key release or a finished insertion then leads to
 * rangeCheck, which can rewrite the text. The text box holds the current text, and Value and
 * setNumberBase work the number out from it on each call, using m_numberBase and m_maxNibbles.
 * Failures reach the host through raiseError, or leave as exceptions the bodies that are run by
 * guarded.
 */
#include "controls/textbox/zaltxt.h"

#include "platform/controlmodel/automation.h"
#include "platform/winui/twips.h"

#include <algorithm>
#include <cmath>

namespace zaltxt {

using winui::pixelsToTwips;
using winui::twipsToPixels;

namespace {
constexpr int IndicatorWidth = 255; // twips

// The setters throw this before they store anything, so a refused value leaves the property as it
// was.
XfcError invalidPropertyValue() {
    return XfcError(380, QStringLiteral("Invalid property value"));
}
} // namespace

// Both children get this control as their Qt parent, which deletes them; the text box also gets it
// as the receiver of its events. The indicator must exist before setIndicatorColor runs, and both
// children before layoutControl, because these use the pointers without a check.
ZALTXT::ZALTXT(QWidget* parent) : cm::Control(parent) {
    m_textBox = new TextBox(this, this);
    m_textBox->setObjectName(QStringLiteral("TextBox"));
    m_textBox->setText(QStringLiteral("Text1"));
    m_textBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    m_textBox->setFont(arial);

    m_indicator = new QPushButton(this);
    m_indicator->setObjectName(QStringLiteral("Indicator"));
    // Clicking the indicator confirms the entry but must not take the focus away from the text.
    m_indicator->setFocusPolicy(Qt::NoFocus);
    m_indicator->setAutoFillBackground(true);
    setIndicatorColor(Green);
    connect(m_indicator, &QPushButton::clicked, this, [this] { raiseUpdate(); });

    // Focus given to the control as a whole goes on to the text box.
    setFocusProxy(m_textBox);
    resize(twipsToPixels(1410), twipsToPixels(300));
    layoutControl();
}

// Indicator and layout --------------------------------------------------------------------

void ZALTXT::setIndicatorColor(quint32 color) {
    m_indicatorColor = color;
    QPalette p = m_indicator->palette();
    // Both palette roles get the colour, so that it shows whichever of the two is used for
    // painting.
    p.setColor(QPalette::Button, cm::oleColorToColor(color));
    p.setColor(QPalette::Window, cm::oleColorToColor(color));
    m_indicator->setPalette(p);
}

// Divides the width in twips and converts to pixels only when placing the children. At the initial
// width of 1410 with the indicator shown, the text box gets 1410 - 255 = 1155 twips; a control
// narrower than 255 gives it 0 rather than a negative width.
void ZALTXT::layoutControl() {
    const int w = scaleWidth(), h = scaleHeight();
    if (m_displayIndicator) {
        m_textBox->setGeometry(0, 0, twipsToPixels(std::max(0, w - IndicatorWidth)), twipsToPixels(h));
        // The indicator starts at the text box's actual pixel width, not at w - IndicatorWidth, so
        // the two edges stay together after rounding.
        const int left = pixelsToTwips(m_textBox->width());
        m_indicator->setGeometry(twipsToPixels(left), 0, twipsToPixels(IndicatorWidth), twipsToPixels(h));
    } else {
        m_textBox->setGeometry(0, 0, twipsToPixels(w), twipsToPixels(h));
        // The unused indicator is not hidden but shrunk to nothing and moved out of the visible
        // area.
        m_indicator->setGeometry(twipsToPixels(-200), twipsToPixels(-200), 0, 0);
    }
}

void ZALTXT::setDisplayUpdateIndicator(bool show) {
    // The field has to be set before layoutControl, which reads it to divide the width.
    m_displayIndicator = show;
    notifyChanged(QStringLiteral("DisplayUpdateIndicator"));
    layoutControl();
}

void ZALTXT::setClearIndicator(bool clear) {
    // Writing true turns the indicator green without raising Update. Writing false changes no
    // colour, but the change is notified either way.
    if (clear)
        setIndicatorColor(Green);
    notifyChanged(QStringLiteral("ClearIndicator"));
}

// Events and errors -------------------------------------------------------------------------

void ZALTXT::raiseUpdate() {
    // The text is checked first, so that Update never carries a number above the maximum.
    rangeCheck();
    // Reached by a click on the indicator and by code 13 in filterKey. The indicator turns green
    // after the signal, so directly connected handlers run before the entry is marked as
    // confirmed.
    emit Update(m_textBox->text());
    setIndicatorColor(Green);
}

void ZALTXT::raiseError(int number, const QString& description) {
    // The flag is set after the signal. A directly connected handler that calls Error() therefore
    // reads the earlier state, and this error is still flagged when the handler returns.
    emit ErrorOccured(short(number), description);
    m_errorFlag = true;
}

// Reading clears the flag, so a second call with no new error in between gives false.
bool ZALTXT::Error() {
    const bool flag = m_errorFlag;
    m_errorFlag = false;
    return flag;
}

void ZALTXT::textBoxKeyDown(short keyCode, short shift) {
    // The arguments are this method's own copies, so a handler that changes them does not affect
    // the text box.
    emit KeyDown(keyCode, shift);
}

void ZALTXT::textBoxMouseUp(short button, short shift, float x, float y) {
    emit MouseUp(button, shift, x, y);
}

void ZALTXT::textBoxMouseMove(short button, short shift, float x, float y) {
    emit MouseMove(button, shift, x, y);
}

int ZALTXT::textBoxCharacter(int code) {
    // The indicator turns red before the filter decides, so a refused character marks the entry as
    // edited too. For code 13 the Update raised in filterKey turns it green again.
    setIndicatorColor(Red);
    // Codes above the range of short are held at 32767: 40000 would otherwise wrap to -25536.
    short keyAscii = short(std::min(code, 32767));
    // KeyPress takes its argument by reference, so a directly connected handler can replace the
    // character. The checks below work on the replaced code, which is why they come after the
    // signal.
    emit KeyPress(keyAscii);
    if (keyAscii < 0 || keyAscii > 255) // beyond the 8-bit codes: only a free-text box takes it
        return m_numberBase == AnyCharacter0 ? keyAscii : 0;
    return filterKey(quint8(keyAscii));
}

void ZALTXT::textBoxKeyUp(short keyCode, short shift) {
    keyReleaseHandler(keyCode, shift);
}

QString ZALTXT::textBoxFilter(const QString& text) {
    // A paste is no confirmation: line breaks are dropped rather than raising Update.
    QString plain = text;
    plain.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    try {
        return filterText(plain);
    } catch (const XfcError& e) {
        // After a failure the caller gets an empty string, so none of the text is offered for
        // insertion.
        raiseError(e.number(), QStringLiteral("FilterText: ") + e.description());
        return QString();
    }
}

void ZALTXT::textBoxInserted(bool keyFollows) {
    // Inserted text counts as an edit, like typing. When a key release follows, the check is left
    // to textBoxKeyUp, so it does not run twice for one paste.
    setIndicatorColor(Red);
    if (!keyFollows)
        rangeCheck();
}

// Key filter and range check ----------------------------------------------------------------

quint8 ZALTXT::filterKey(quint8 code) {
    // The answer for the current base is the code to insert, with 0 for a refused one. It judges
    // one character at a time; whether the whole number is too large is left to rangeCheck.
    const quint8 r = keyAnswer(m_numberBase, code);
    // Delete and backspace come back unchanged in whatever base is set.
    if (code == 127 || code == 8)
        return code;
    // Enter confirms the entry here, and its answer from keyAnswer is still returned below.
    if (code == 13)
        raiseUpdate();
    return r;
}

QString ZALTXT::filterText(const QString& text) {
    // The length is tested before any character is filtered, so a text of 32768 characters fails
    // as a whole instead of being cut.
    if (text.size() > 32767)
        throw cm::overflowError();
    QString result;
    for (QChar c : text) {
        // Codes above 255 do not fit the quint8 that filterKey takes. They are kept unchanged for
        // AnyCharacter0 and dropped for the other bases, as textBoxCharacter does.
        if (c.unicode() > 255) {
            if (m_numberBase == AnyCharacter0)
                result += c;
            continue;
        }
        const quint8 code = quint8(c.unicode());
        if (filterKey(code) != 0)
            result += QChar(char16_t(filterKey(code)));
    }
    return result;
}

void ZALTXT::keyReleaseHandler(short keyCode, short shift) {
    // KeyUp goes out before the check, so a directly connected handler sees the text as it was
    // entered, not yet corrected. setText and setMaxNibbles also come through here, with key code
    // 0.
    emit KeyUp(keyCode, shift);
    rangeCheck();
}

void ZALTXT::rangeCheck() {
    const int base = m_numberBase;
    // Without a numeric base there is no maximum to compare with, so the text is left alone.
    if (base < Binary1 || base > Hex4)
        return;
    try {
        // The error is raised before the text is corrected, and the text is read again afterwards,
        // so a change made by a directly connected error handler is what gets corrected.
        const bool overflow = exceedsMax(base, m_maxNibbles, m_textBox->text());
        if (overflow)
            raiseError(1, QStringLiteral("Overflow"));
        // Binary text is passed through correctedText at each check, even when it is within the
        // maximum; the other bases are rewritten only after an overflow.
        if (overflow || base == Binary1)
            setBoxText(correctedText(base, m_maxNibbles, m_textBox->text()));
    } catch (const XfcError& e) {
        // A text too long to convert is reported and left as it is.
        raiseError(e.number(), e.description());
    }
}

void ZALTXT::setBoxText(const QString& text) {
    // QLineEdit::setText moves the cursor to the end and drops the selection and undo history.
    // Skipping an equal text keeps the user's place when a check changes nothing.
    if (m_textBox->text() != text)
        m_textBox->setText(text);
}

// Conversions that report their own failures -------------------------------------------------

double ZALTXT::convertBinStrToDec(const QString& text) {
    // This wrapper and the three after it turn an exception into a reported error and a neutral
    // result, 0 or an empty string. Their callers carry on with that result and cannot tell it
    // from a real one except through the error.
    try {
        return binToValue(text);
    } catch (const XfcError& e) {
        raiseError(e.number(), QStringLiteral("ConvertBinStrToDec: ") + e.description());
        return 0;
    }
}

double ZALTXT::convertOctStrToDec(const QString& text) {
    try {
        return octToValue(text);
    } catch (const XfcError& e) {
        raiseError(e.number(), QStringLiteral("ConvertOctStrToDec: ") + e.description());
        return 0;
    }
}

QString ZALTXT::convertDecToBinStr(double v) {
    try {
        return valueToBin(v);
    } catch (const XfcError& e) {
        raiseError(e.number(), QStringLiteral("ConvertDecToBinStr: ") + e.description());
        return QString();
    }
}

QString ZALTXT::convertDecToOct(double v) {
    try {
        return valueToOct(v);
    } catch (const XfcError& e) {
        raiseError(e.number(), QStringLiteral("ConvertDecToOct: ") + e.description());
        return QString();
    }
}

// Text, Value, NumberBase, MaxNibbles ---------------------------------------------------------

QString ZALTXT::Text() const {
    return m_textBox->text();
}

void ZALTXT::setText(const QString& text) {
    guarded([&] {
        // The text passes the same character filter as typing, then the range check through
        // keyReleaseHandler. The host hears of the change in between, so Text can still be
        // corrected after the notification.
        setBoxText(filterText(text));
        notifyChanged(QStringLiteral("Text"));
        keyReleaseHandler(0, 0);
    });
}

double ZALTXT::Value() {
    const QString text = m_textBox->text();
    try {
        // A binary or octal failure is reported under its converter's own prefix and arrives here
        // as 0; decimal and hexadecimal failures are caught below and get the GetVal prefix.
        switch (m_numberBase) {
        case Binary1:
            return convertBinStrToDec(text);
        case Decimal2: {
            const double v = leadingNumber(text);
            // A number too large for a double would come out as infinity, so it is reported as an
            // overflow and 0 is returned.
            if (!std::isfinite(v))
                throw cm::overflowError();
            return v;
        }
        case Oct3:
            return convertOctStrToDec(text);
        case Hex4:
            return hexToValue(text);
        default:
            // Without a numeric base the value is 0, and no error is raised.
            return 0;
        }
    } catch (const XfcError& e) {
        raiseError(e.number(), QStringLiteral("GetVal: ") + e.description());
        return 0;
    }
}

void ZALTXT::setValue(double v) {
    try {
        const int n = m_maxNibbles;
        // A value above the maximum is lowered to it without an error, plus infinity included. NaN
        // passes through because comparisons with it are false, so the next test has to catch it.
        v = std::min(v, maxValue(n));
        if (std::isnan(v) || std::isinf(v)) // no number, or minus infinity: nothing to show
            throw cm::overflowError();
        switch (m_numberBase) {
        case Binary1:
            // Each nibble takes four binary digits, so with n = 2 the text is padded to 8 places.
            setBoxText(padLeft(convertDecToBinStr(v), 4 * n));
            break;
        case Decimal2:
            // The number is turned into text, read back as the decimal branch of Value reads it,
            // and written again, so the box shows what a later read will give.
            setBoxText(cm::standardText(leadingNumber(cm::standardText(v))));
            break;
        case Oct3:
            setBoxText(convertDecToOct(v));
            break;
        case Hex4:
            setBoxText(valueToHex(v, n));
            break;
        default:
            // With no numeric base the text stays as it is, though Value is still notified.
            break;
        }
        notifyChanged(QStringLiteral("Value"));
    } catch (const XfcError& e) {
        raiseError(e.number(), QStringLiteral("LetVal: ") + e.description());
    }
}

void ZALTXT::setNumberBase(int base) {
    guarded([&] {
        const int old = m_numberBase;
        const int n = m_maxNibbles;
        // The old base and text are read first, because the conversion needs both while the new
        // base is already known. Nothing is stored until the conversion has succeeded, so an
        // exception leaves text and base as they were.
        const QString text = m_textBox->text();
        QString converted = text;
        if (base >= Binary1 && base <= Hex4) {
            if (old == AnyCharacter0) {
                // Free text has no number to carry over, so a numeric base starts from an empty
                // text.
                converted.clear();
            } else if (old != base && old <= Hex4) {
                // The number the text holds in the old base, read as the new base needs it.
                auto number = [&](bool strict) -> double {
                    // Binary and octal failures are reported by their wrappers and go on as 0, so
                    // the base still changes. A hexadecimal failure throws and stops the change.
                    switch (old) {
                    case Binary1:
                        return convertBinStrToDec(text);
                    case Decimal2:
                        if (!strict)
                            return leadingNumber(text);
                        // For octal and hexadecimal targets parseNumber must accept the text, or
                        // the change stops with a type mismatch. Binary and decimal targets take
                        // what leadingNumber finds.
                        if (const auto d = cm::parseNumber(text))
                            return *d;
                        throw cm::typeMismatchError();
                    case Oct3:
                        return convertOctStrToDec(text);
                    default:
                        return hexToValue(text);
                    }
                };
                switch (base) {
                case Binary1:
                    converted = convertDecToBinStr(number(false));
                    break;
                case Decimal2:
                    converted = signedText(number(false));
                    break;
                case Oct3:
                    converted = convertDecToOct(number(true));
                    break;
                default:
                    converted = valueToHexStr(number(true), n);
                    break;
                }
            }
            // Padding also applies when the base stays the same. With two nibbles, binary is
            // padded to 4 * 2 = 8 places and hexadecimal to 2.
            if (base == Binary1)
                converted = padLeft(converted, 4 * n);
            else if (base == Hex4)
                converted = padLeft(converted, n);
        }
        // The base is kept in one byte, so 256 would be stored as 0 without this test. Values from
        // 0 to 255 outside the numeric bases are accepted and keep the text unconverted.
        if (base < 0 || base > 255)
            throw cm::overflowError();
        setBoxText(converted);
        m_numberBase = quint8(base);
        notifyChanged(QStringLiteral("NumberBase"));
        // The filter reads m_numberBase, so it can run only after the new base is stored. It
        // removes characters that the new base refuses.
        setBoxText(filterText(m_textBox->text()));
    });
}

void ZALTXT::setMaxNibbles(uchar nibbles) {
    try {
        // More than 16 nibbles are held at 16, which is 64 bits: a request for 200 is stored as
        // 16.
        m_maxNibbles = std::min<uchar>(nibbles, 16);
        // The current text is checked against the new limit before the change is notified, so
        // listeners find it already corrected.
        keyReleaseHandler(0, 0);
        notifyChanged(QStringLiteral("MaxNibbles"));
    } catch (const XfcError& e) {
        m_maxNibbles = 16;
        raiseError(e.number(), QStringLiteral("LetMaxNibbles: ") + e.description());
    }
}

// Properties of the text box ------------------------------------------------------------------

void ZALTXT::setAlignment(short alignment) {
    guarded([&] {
        static const Qt::Alignment flags[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
        // The value is used as an index into flags, so it must be tested first.
        if (alignment < 0 || alignment > 2)
            throw invalidPropertyValue();
        m_alignment = alignment;
        m_textBox->setAlignment(flags[alignment] | Qt::AlignVCenter);
        notifyChanged(QStringLiteral("Alignment"));
    });
}

void ZALTXT::setAppearance(short appearance) {
    guarded([&] {
        if (appearance < 0 || appearance > 1)
            throw invalidPropertyValue();
        // The value is kept for reading and saving; the text box is not changed by it.
        m_appearance = appearance;
        notifyChanged(QStringLiteral("Appearance"));
    });
}

void ZALTXT::applyColors() {
    QPalette p = m_textBox->palette();
    // The control's own palette is passed along for colours that have to be looked up in it. Both
    // colours are applied together, so the fields must be set before this call.
    p.setColor(QPalette::Base, cm::oleColorToColor(m_backColor, palette()));
    p.setColor(QPalette::Text, cm::oleColorToColor(m_foreColor, palette()));
    m_textBox->setPalette(p);
}

void ZALTXT::setBackColor(uint color) {
    m_backColor = color;
    applyColors();
    notifyChanged(QStringLiteral("BackColor"));
}

void ZALTXT::setForeColor(uint color) {
    m_foreColor = color;
    applyColors();
    notifyChanged(QStringLiteral("ForeColor"));
}

void ZALTXT::setBorderStyle(short style) {
    guarded([&] {
        if (style < 0 || style > 1)
            throw invalidPropertyValue();
        m_borderStyle = style;
        m_textBox->setFrame(style != 0);
        notifyChanged(QStringLiteral("BorderStyle"));
    });
}

bool ZALTXT::Enabled() const {
    return m_textBox->isEnabled();
}

void ZALTXT::setEnabledState(bool enabled) {
    m_textBox->setEnabled(enabled);
    notifyChanged(QStringLiteral("Enabled"));
}

QFont ZALTXT::Font() const {
    return m_textBox->font();
}

void ZALTXT::setFontObject(const QFont& font) {
    m_textBox->setFont(font);
    notifyChanged(QStringLiteral("Font"));
}

void ZALTXT::setMaxLength(int length) {
    guarded([&] {
        if (length < 0)
            throw invalidPropertyValue();
        m_maxLength = length;
        // Zero means no limit of its own and becomes 32767 in the text box, while the field keeps
        // 0 so the property reads back as written. QLineEdit cuts a text that is already longer
        // than the new limit.
        m_textBox->setMaxLength(length == 0 ? 32767 : length);
        notifyChanged(QStringLiteral("MaxLength"));
    });
}

bool ZALTXT::Locked() const {
    return m_textBox->isReadOnly();
}

void ZALTXT::setLocked(bool locked) {
    m_textBox->setReadOnly(locked);
    notifyChanged(QStringLiteral("Locked"));
}

void ZALTXT::setPasswordChar(const QString& c) {
    // Only the first character is kept, and for the display it matters only whether there is one.
    // Text and Value still work on the real text.
    m_passwordChar = c.left(1);
    m_textBox->setEchoMode(m_passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    notifyChanged(QStringLiteral("PasswordChar"));
}

QString ZALTXT::ToolTipText() const {
    return m_textBox->toolTip();
}

void ZALTXT::setToolTipText(const QString& text) {
    m_textBox->setToolTip(text);
    notifyChanged(QStringLiteral("ToolTipText"));
}

void ZALTXT::setMousePointer(short pointer) {
    guarded([&] {
        if (pointer < 0 || (pointer > 15 && pointer != 99))
            throw invalidPropertyValue();
        m_mousePointer = pointer;
        applyMousePointer();
        notifyChanged(QStringLiteral("MousePointer"));
    });
}

void ZALTXT::applyMousePointer() {
    // Only four of the accepted values select a shape here. Another one, such as 5, is stored and
    // reads back as 5 but leaves the text box without a cursor of its own.
    switch (m_mousePointer) {
    case 1:
        m_textBox->setCursor(Qt::ArrowCursor);
        break;
    case 2:
        m_textBox->setCursor(Qt::CrossCursor);
        break;
    case 3:
        m_textBox->setCursor(Qt::IBeamCursor);
        break;
    case 11:
        m_textBox->setCursor(Qt::WaitCursor);
        break;
    default:
        m_textBox->unsetCursor();
        break;
    }
}

// Saved properties ----------------------------------------------------------------------------

void ZALTXT::initProperties() {
    // Starting values for a control with no saved ones: free text showing the control's name, and
    // a limit of two nibbles in place of the field's initial 0.
    m_numberBase = AnyCharacter0;
    m_textBox->setText(extenderName());
    m_displayIndicator = false;
    m_maxNibbles = 2;
}

void ZALTXT::readProperties(const cm::PropertyBag& bag) {
    // Straight into the fields: no filter, conversion, range check, notification or layout.
    // An entry that cannot be read keeps its default.
    static const Qt::Alignment flags[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    // A number outside a property's range is as unreadable as a text that is no number.
    auto inRange = [](qint16 v, qint16 low, qint16 high, qint16 fallback) {
        return v >= low && v <= high ? v : fallback;
    };
    // The limits matter because the result indexes flags on the next line: a stored 7 falls back
    // to 1, which is right alignment.
    m_alignment = inRange(bag.readInteger("Alignment", 1), 0, 2, 1);
    m_textBox->setAlignment(flags[m_alignment] | Qt::AlignVCenter);
    m_appearance = inRange(bag.readInteger("Appearance", 1), 0, 1, 1);
    m_backColor = bag.readColor("BackColor", 0x80000005);
    m_borderStyle = inRange(bag.readInteger("BorderStyle", 1), 0, 1, 1);
    m_textBox->setFrame(m_borderStyle != 0);
    m_textBox->setEnabled(bag.readBoolean("Enabled", true));
    m_textBox->setFont(bag.readFont("Font", ambientFont()));
    m_foreColor = bag.readColor("ForeColor", 0x80000008);
    // Called once, after both colours have been read.
    applyColors();
    m_maxLength = std::max(0, bag.readLong("MaxLength", 0));
    // The limit is set before the text is read, so a saved text longer than it is cut as it is
    // loaded.
    m_textBox->setMaxLength(m_maxLength == 0 ? 32767 : m_maxLength);
    m_textBox->setReadOnly(bag.readBoolean("Locked", false));
    m_passwordChar = bag.readString("PasswordChar", QString()).left(1);
    m_textBox->setEchoMode(m_passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    m_textBox->setToolTip(bag.readString("ToolTipText", QString()));
    m_numberBase = bag.readByte("NumberBase", 0);
    m_textBox->setText(bag.readString("Text", QStringLiteral("Text1")));
    m_mousePointer = bag.readInteger("MousePointer", 0);
    if (m_mousePointer < 0 || (m_mousePointer > 15 && m_mousePointer != 99))
        m_mousePointer = 0;
    applyMousePointer();
    m_displayIndicator = bag.readBoolean("DisplayUpdateIndicator", false);
    // The same ceiling as in setMaxNibbles, repeated because the setter is not used here.
    m_maxNibbles = std::min<quint8>(bag.readByte("MaxNibbles", 2), 16);
    m_useDecimalPoint = bag.readBoolean("UseDecimalPoint", false);
}

void ZALTXT::writeProperties(cm::PropertyBag& bag) const {
    // The last argument of each write is the default and must match the fallback in
    // readProperties. If the two differed, an entry absent from the bag would be read as another
    // value than the one treated as default here.
    bag.write("Alignment", m_alignment, short(1));
    bag.write("Appearance", m_appearance, short(1));
    bag.write("BackColor", m_backColor, uint(0x80000005));
    bag.write("BorderStyle", m_borderStyle, short(1));
    bag.write("Enabled", Enabled(), true);
    bag.write("Font", Font(), ambientFont());
    bag.write("ForeColor", m_foreColor, uint(0x80000008));
    bag.write("MaxLength", m_maxLength, 0);
    bag.write("Locked", Locked(), false);
    bag.write("PasswordChar", m_passwordChar, QString());
    bag.write("ToolTipText", ToolTipText(), QString());
    // Value and default are both wrapped as uchar, so the bag sees a byte, as readByte expects,
    // and compares like with like.
    bag.write("NumberBase", QVariant::fromValue<uchar>(m_numberBase), QVariant::fromValue<uchar>(0));
    bag.write("Text", Text(), QStringLiteral("Text1"));
    bag.write("MousePointer", m_mousePointer, short(0));
    bag.write("DisplayUpdateIndicator", m_displayIndicator, false);
    bag.write("MaxNibbles", QVariant::fromValue<uchar>(m_maxNibbles), QVariant::fromValue<uchar>(2));
    bag.write("UseDecimalPoint", m_useDecimalPoint, false);
}

} // namespace zaltxt
