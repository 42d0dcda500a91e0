#include "shell/ui/svg_pixmap.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace kiro::ui {

QPixmap SvgPixmap(const QString& resource, QSize logicalSize, qreal devicePixelRatio)
{
    // Parsing and drawing an SVG costs far more than a look-up, and the same picture is
    // asked for again at every change of state.
    const QString key = QStringLiteral("kiro-svg:%1:%2x%3@%4")
                            .arg(resource)
                            .arg(logicalSize.width())
                            .arg(logicalSize.height())
                            .arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) {
        return pixmap;
    }
    pixmap = QPixmap(logicalSize * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

namespace {

constexpr QSize ICON_SIZE(16, 16);

}  // namespace

QIcon SvgIcon(const QString& resource)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0, 3.0}) {
        icon.addPixmap(SvgPixmap(resource, ICON_SIZE, ratio));
    }
    return icon;
}

QIcon SvgIconOnBadge(const QString& resource)
{
    QIcon icon = SvgIcon(resource);
    for (const qreal ratio : {1.0, 2.0, 3.0}) {
        const QPixmap mark = SvgPixmap(resource, ICON_SIZE, ratio);
        QPixmap badge(mark.size());
        badge.setDevicePixelRatio(ratio);
        badge.fill(Qt::transparent);
        QPainter painter(&badge);
        painter.setRenderHint(QPainter::Antialiasing);
        // White inside a dark ring: one of the two stands out from any selection colour.
        painter.setPen(QPen(QColor(0x4e, 0x2a, 0x00), 1.0));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(QPointF(0.5, 0.5), QSizeF(ICON_SIZE) - QSizeF(1, 1)));
        painter.drawPixmap(0, 0, mark);
        icon.addPixmap(badge, QIcon::Selected);
    }
    return icon;
}

}  // namespace kiro::ui
