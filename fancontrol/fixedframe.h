#pragma once

class QCloseEvent;
class QEvent;
class QTimer;
class QWidget;

namespace fancontrol {

// The main window's frame around a fan control window: a fixed border and no maximise button, and,
// for a window with a place of its own, moved there on its first show inside the frame.
class FixedFrame {
public:
    // A window that stays where the main window puts it.
    explicit FixedFrame(QWidget& window);
    // A window moved to its place (in twips) on its first show.
    FixedFrame(QWidget& window, int leftTwips, int topTwips);

    // From the window's event(): sets the flags while the frame is not shown yet, since new flags
    // hide a shown window.
    void parentChanged(const QEvent* event) const;
    // From the window's showEvent(), after the base class: places the frame once.
    void shown(QWidget* frame);

private:
    QWidget& m_window;
    int m_leftTwips = 0;
    int m_topTwips = 0;
    bool m_placeOnShow = false;
    bool m_placed = false;
};

// A closing window that is not on the bus: its timer stops and the close goes ahead.
void stopAndAccept(QTimer* timer, QCloseEvent* event);

} // namespace fancontrol
