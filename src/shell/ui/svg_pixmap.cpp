#include "shell/ui/svg_pixmap.h"

#include <QPainter>
#include <QSvgRenderer>

namespace kiro::ui {

QPixmap SvgPixmap(const QString& resource, QSize logicalSize, qreal devicePixelRatio)
{
    QPixmap pixmap(logicalSize * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

}  // namespace kiro::ui
