/*
 * Declares a control that offers one edited text both as Text and as a number through Value, with
 * NumberBase deciding how the one is read as the other and MaxNibbles limiting its size. Some
 * properties are kept in fields, while Enabled, Font, Locked, Text and ToolTipText are read from
 * the inner text box, which holds them. That box reports back through TextBoxEvents, inherited
 * privately so that these callbacks are no part of the public interface, and the control passes
 * the events on as its own signals.
 */
#pragma once

#include "controls/textbox/numberbase.h"
#include "controls/textbox/textboxedit.h"
#include "platform/controlmodel/control.h"

#include <QPushButton>

namespace zaltxt {

// The number entry text box: a text box for one number in binary, octal, decimal or
// hexadecimal, with an update indicator beside it (green: confirmed, red: edited).
// Hosts reach it only through the control model, by program identifier "ZALTextBox05.ZALTXT".
class ZALTXT : public cm::Control, private TextBoxEvents {
    Q_OBJECT
    Q_PROPERTY(bool UseDecimalPoint READ UseDecimalPoint WRITE setUseDecimalPoint)
    Q_PROPERTY(short Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(short Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(short BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledState)
    Q_PROPERTY(QFont Font READ Font WRITE setFontObject)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(QString PasswordChar READ PasswordChar WRITE setPasswordChar)
    Q_PROPERTY(short ScrollBars READ ScrollBars)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
    Q_PROPERTY(int NumberBase READ NumberBase WRITE setNumberBase)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(short MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(bool DisplayUpdateIndicator READ DisplayUpdateIndicator WRITE setDisplayUpdateIndicator)
    Q_PROPERTY(uchar MaxNibbles READ MaxNibbles WRITE setMaxNibbles)
    Q_PROPERTY(bool ClearIndicator READ ClearIndicator WRITE setClearIndicator)

public:
    // OLE colours keep red in the lowest byte, then green, then blue: 0x0000C000 is green at 192
    // of 255, and 0x000000FF is full red.
    static constexpr quint32 Green = 0x0000C000;
    static constexpr quint32 Red = 0x000000FF;

    explicit ZALTXT(QWidget* parent = nullptr);

    bool UseDecimalPoint() const { return m_useDecimalPoint; }
    void setUseDecimalPoint(bool on) { m_useDecimalPoint = on; } // held and saved only; no notification
    short Alignment() const { return m_alignment; }
    void setAlignment(short alignment);
    short Appearance() const { return m_appearance; }
    void setAppearance(short appearance);
    uint BackColor() const { return m_backColor; }
    void setBackColor(uint color);
    short BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(short style);
    bool Enabled() const;
    void setEnabledState(bool enabled);
    QFont Font() const;
    void setFontObject(const QFont& font);
    uint ForeColor() const { return m_foreColor; }
    void setForeColor(uint color);
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int length);
    bool Locked() const;
    void setLocked(bool locked);
    QString PasswordChar() const { return m_passwordChar; }
    void setPasswordChar(const QString& c);
    // Fixed at 0 and without a setter, since the inner box has a single line.
    short ScrollBars() const { return 0; }
    QString ToolTipText() const;
    void setToolTipText(const QString& text);
    // Wider than the byte that stores it, so setNumberBase receives an out-of-range number whole
    // and can refuse it.
    int NumberBase() const { return m_numberBase; }
    void setNumberBase(int base);
    QString Text() const;
    void setText(const QString& text);
    // Not const, because reading a text that cannot be converted raises an error and sets the
    // error flag.
    double Value();
    void setValue(double v);
    short MousePointer() const { return m_mousePointer; }
    void setMousePointer(short pointer);
    bool DisplayUpdateIndicator() const { return m_displayIndicator; }
    void setDisplayUpdateIndicator(bool show);
    uchar MaxNibbles() const { return m_maxNibbles; }
    void setMaxNibbles(uchar nibbles);
    // Reads as false whatever was written: setting the property is a command and leaves no state
    // behind.
    bool ClearIndicator() const { return false; }
    void setClearIndicator(bool clear);

    // Tells whether an error was reported since the last call, and clears the flag.
    Q_INVOKABLE bool Error();

    void initProperties() override;
    // Loads the fields and the text box directly, without layout, so layoutControl has to run
    // afterwards for a loaded DisplayUpdateIndicator to show.
    void readProperties(const cm::PropertyBag& bag) override;
    void writeProperties(cm::PropertyBag& bag) const override;
    void layoutControl() override;

signals:
    // Carries the text as it stands after the range check, in the current base, not the converted
    // number.
    void Update(QString Value);
    void ErrorOccured(short ErrorNumber, QString ErrorDescription);
    void Click();
    void KeyUp(short& KeyCode, short& Shift);
    // A directly connected handler can change the character through the reference, and the changed
    // code is then filtered. In the other key and mouse signals the references lead to local
    // copies, so changes there go no further.
    void KeyPress(short& KeyAscii);
    void KeyDown(short& KeyCode, short& Shift);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);

private:
    // TextBoxEvents
    void textBoxKeyDown(short keyCode, short shift) override;
    int textBoxCharacter(int code) override;
    void textBoxKeyUp(short keyCode, short shift) override;
    void textBoxClick() override { emit Click(); }
    void textBoxMouseUp(short button, short shift, float x, float y) override;
    void textBoxMouseMove(short button, short shift, float x, float y) override;
    QString textBoxFilter(const QString& text) override;
    void textBoxInserted(bool keyFollows) override;

    // Besides answering for a character it can raise Update, on code 13.
    quint8 filterKey(quint8 code);
    QString filterText(const QString& text);
    void keyReleaseHandler(short keyCode, short shift);
    void rangeCheck();
    void raiseUpdate();
    void raiseError(int number, const QString& description);
    void setIndicatorColor(quint32 color);
    // Changes the text without filter, range check, notification or indicator colour; callers add
    // those they need.
    void setBoxText(const QString& text);
    void applyColors();
    void applyMousePointer();

    // These four report a failure themselves and return 0 or an empty string, so they do not pass
    // an XfcError on to their callers.
    double convertBinStrToDec(const QString& text);
    double convertOctStrToDec(const QString& text);
    QString convertDecToBinStr(double v);
    QString convertDecToOct(double v);

    // Both children are created in the constructor and owned through Qt's parent link, so they are
    // not deleted here and are used without null checks.
    TextBox* m_textBox;
    QPushButton* m_indicator;
    // Stays 0 until initProperties, readProperties or setMaxNibbles gives it a value, and those
    // hold it to at most 16.
    quint8 m_maxNibbles = 0;
    bool m_displayIndicator = false;
    // Set by raiseError and cleared only when Error() is called, so several errors in a row count
    // as one.
    bool m_errorFlag = false;
    // Decides how the text is filtered, checked and converted. When it changes, the text has to be
    // converted from the old base before the new one is stored.
    quint8 m_numberBase = AnyCharacter0;
    bool m_useDecimalPoint = false;
    short m_alignment = 1;
    short m_appearance = 1;
    // This and the next colour repeat the defaults used for loading and saving, so a new control
    // and one loaded without these entries look alike.
    uint m_backColor = 0x80000005;
    uint m_foreColor = 0x80000008;
    short m_borderStyle = 1;
    // Zero stands for no limit of its own; the text box itself then holds 32767.
    int m_maxLength = 0;
    // At most one character; empty means the text is shown normally.
    QString m_passwordChar;
    short m_mousePointer = 0;
    quint32 m_indicatorColor = Green;
};

} // namespace zaltxt
