#pragma once

#include <QLabel>

namespace display {

// The system colours the channel labels are drawn in, by their Windows numbers, and the fixed
// palette role each stands for here.
enum class SystemColour { Desktop = 1, AppWorkspace = 12, Highlight = 13 };
QPalette::ColorRole paletteRole(SystemColour colour);

// A channel name that selects its channel when clicked and reports the mouse moving over it.
// ForeColor is the system colour it is drawn in.
class ChannelLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int ForeColor READ foreColorNumber)
public:
    ChannelLabel(const QString& caption, QWidget* parent);

    SystemColour foreColor() const { return m_colour; }
    void setForeColor(SystemColour colour);
    int foreColorNumber() const { return static_cast<int>(m_colour); }

signals:
    void clicked();
    void mouseMoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void applyColour();

    SystemColour m_colour = SystemColour::AppWorkspace;
    bool m_pressed = false;
};

} // namespace display
