#pragma once

#include <QIcon>
#include <QIconEngine>
#include <functional>
#include <memory>
#include <optional>

// An icon made when it is first drawn or measured: a theme lookup or a picture parsed from its
// file costs nothing before a window shows the icon. Copies of the icon share what was made.
class DeferredIconEngine : public QIconEngine {
public:
    using Maker = std::function<QIcon()>;

    // An icon that the maker gives on first use. It counts as not null until made.
    static QIcon icon(Maker maker);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString iconName() override;
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

    // Whether the icon was made yet.
    bool isMade() const { return m_shared->made.has_value(); }

private:
    struct Shared {
        Maker maker;
        std::optional<QIcon> made;
    };
    explicit DeferredIconEngine(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}
    const QIcon& made();

    std::shared_ptr<Shared> m_shared;
};
