/*
 * Measures how strongly drawn pixels stand out from their surroundings. InkContrast lets
 * BackgroundOf count the colours, then compares each pixel with the commonest one through
 * ContrastRatio, which rests on Luminance and Channel.
 */
#include "ui/support/contrast.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace kiro::ui::test {

namespace {

double Channel(double value)
{
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour)
{
    return 0.2126 * Channel(colour.redF()) + 0.7152 * Channel(colour.greenF()) +
           0.0722 * Channel(colour.blueF());
}

}  // namespace

// The larger luminance goes on top, so the order of a and b does not matter. A grey with channels
// of 0.5 has luminance 0.214, which against white gives 1.05 / 0.264, about 4.0.
double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor BackgroundOf(const QImage& area)
{
    QHash<QRgb, int> counts;
    QRgb most = 0;
    int mostCount = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const QRgb pixel = area.pixel(x, y);
            const int count = ++counts[pixel];
            // Strictly greater, so on a tie the colour that reached the count first stays. An
            // empty image leaves most at 0, which comes out as black.
            if (count > mostCount) {
                mostCount = count;
                most = pixel;
            }
        }
    }
    return QColor::fromRgb(most);
}

double InkContrast(const QImage& area)
{
    const QColor background = BackgroundOf(area);
    double best = 1.0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            best = std::max(best, ContrastRatio(QColor::fromRgb(area.pixel(x, y)), background));
        }
    }
    return best;
}

}  // namespace kiro::ui::test
