#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// Runs work once a window has painted for the first time (at the event loop's next turn after
// that paint), so that the work does not hold back the window's first picture. When the window
// goes before it paints, the work runs then; with no window, at the event loop's next turn.
class FirstPaintWatch : public QObject {
    Q_OBJECT
public:
    static void runAfterFirstPaint(QWidget* window, std::function<void()> work);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FirstPaintWatch(QWidget* window, std::function<void()> work);
    void finish();

    QPointer<QWidget> m_window;
    std::function<void()> m_work;
};
