#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace kiro::ui {

// Renders an SVG of the resource file at a logical size, sharp on a screen of the given
// pixel ratio. Each resource is rendered once per size and ratio, and kept.
QPixmap SvgPixmap(const QString& resource, QSize logicalSize, qreal devicePixelRatio);

}  // namespace kiro::ui
