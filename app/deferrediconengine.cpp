/*
 * Puts off making an icon until it is painted, measured or asked for its name, then passes each
 * request on to the real icon. Engine copies point to one shared state, so a maker that succeeds
 * runs once for them together.
 */
#include "app/deferrediconengine.h"

#include <QPainter>

QIcon DeferredIconEngine::icon(Maker maker) {
    auto shared = std::make_shared<Shared>();
    shared->maker = std::move(maker);
    // QIcon takes ownership of the engine.
    return QIcon(new DeferredIconEngine(std::move(shared)));
}

const QIcon& DeferredIconEngine::made() {
    if (!m_shared->made) {
        m_shared->made = m_shared->maker();
        // Releases what the maker captured. If the maker throws, this is not reached and the next
        // use tries again.
        m_shared->maker = nullptr;
    }
    return *m_shared->made;
}

void DeferredIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    made().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize DeferredIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return made().actualSize(size, mode, state);
}

QPixmap DeferredIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return made().pixmap(size, mode, state);
}

QPixmap DeferredIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                         qreal scale) {
    return made().pixmap(size, scale, mode, state);
}

QList<QSize> DeferredIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
    return made().availableSizes(mode, state);
}

QString DeferredIconEngine::iconName() {
    return made().name();
}

bool DeferredIconEngine::isNull() {
    // Must not call made(), or a mere null check would build the icon.
    return m_shared->made ? m_shared->made->isNull() : false;
}

QString DeferredIconEngine::key() const {
    return QStringLiteral("DeferredIconEngine");
}

QIconEngine* DeferredIconEngine::clone() const {
    return new DeferredIconEngine(m_shared);
}
