#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace kiro::ui {

// Renders an SVG of the resource file at a logical size, sharp on a screen of the given
// pixel ratio. Each resource is rendered once per size and ratio, and kept.
QPixmap SvgPixmap(const QString& resource, QSize logicalSize, qreal devicePixelRatio);

// A 16 x 16 icon of an SVG of the resource file, sharp on ordinary and high-density screens.
QIcon SvgIcon(const QString& resource);

// The same, drawn on a ringed white disc in a selected row, where the selection's colour would
// otherwise swallow a mark of similar brightness.
QIcon SvgIconOnBadge(const QString& resource);

}  // namespace kiro::ui
