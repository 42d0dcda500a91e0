#pragma once

// Contrast as the accessibility guidelines measure it: (L1 + 0.05) / (L2 + 0.05) of the
// relative luminances, from 1 (the same) to 21 (black on white).
#include <QColor>
#include <QImage>

namespace kiro::ui::test {

double ContrastRatio(const QColor& a, const QColor& b);

// The colour that most of the area shows: what the text or mark stands on.
QColor BackgroundOf(const QImage& area);

// The strongest contrast any pixel of the area has against its background: the core of a
// glyph's stroke or of a mark. 1 for an area of one colour.
double InkContrast(const QImage& area);

}  // namespace kiro::ui::test
