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

QIcon SvgIcon(const QString& resource)
{
    constexpr QSize ICON_SIZE(16, 16);
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0, 3.0}) {
        icon.addPixmap(SvgPixmap(resource, ICON_SIZE, ratio));
    }
    return icon;
}

}  // namespace kiro::ui
