#pragma once

#include <QCheckBox>

namespace winui {

// A check box whose caption wraps at word boundaries within its width, beside the indicator, as a
// check box with a multi-line caption does; the caption and the indicator are centred on the
// box's height. Clicks, keys, state and signals are the check box's own.
class WrappingCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

    // The area the wrapped caption takes in the box.
    QRect textRect() const;
    // The room the caption wraps in: the box beside the indicator.
    QRect textRoom() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // How the caption is laid out in its room.
    static constexpr int TextFlags =
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QStyleOptionButton option(const QRect& rect) const;
    QRect indicatorRect(const QStyleOptionButton& opt) const;
    QRect roomIn(const QStyleOptionButton& opt) const;
};

} // namespace winui
