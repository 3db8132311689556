#pragma once

#include <QColor>
#include <QWidget>

namespace instruments {

// Toggle switch or lamp showing one Boolean state.
//  - Switch: the user flips it with a click or the space bar; each flip raises change(value).
//  - Lamp: shows True red and False green and takes no user input.
// Setting Value from the program never raises change.
class Toggle : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ProgId", "TOGGLELib.Toggle")
    Q_PROPERTY(bool Value READ value WRITE setValue USER true)
    Q_PROPERTY(Style Style READ style WRITE setStyle)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(QString ToolTipText READ toolTip WRITE setToolTip)

public:
    enum class Style { Switch, Lamp };
    Q_ENUM(Style)

    explicit Toggle(QWidget* parent = nullptr);
    explicit Toggle(Style style, QWidget* parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);

    Style style() const { return m_style; }
    void setStyle(Style style);

    QColor backColor() const { return m_back; }
    void setBackColor(const QColor& color);

    // Colour a lamp shows for a state.
    static QColor lampColor(bool value);

    QSize sizeHint() const override;

signals:
    // The user flipped the switch; value is the new state.
    void change(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void userFlip();
    void paintSwitch(QPainter& painter);
    void paintLamp(QPainter& painter);

    bool m_value = false;
    Style m_style = Style::Switch;
    QColor m_back;
    bool m_pressed = false;
};

} // namespace instruments
