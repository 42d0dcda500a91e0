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

}  // namespace kiro::ui
