#include "favorites/ui/course_name_font.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>

namespace kiro::ui {

QFont CourseNameFont(int language, double points)
{
    // Japanese, English, Korean, simplified and traditional Chinese, as the language index
    // counts them. Han characters differ in shape between these faces.
    static const std::array<const char*, 5> faces = {"Noto Sans CJK JP", "Noto Sans CJK JP",
                                                     "Noto Sans CJK KR", "Noto Sans CJK SC",
                                                     "Noto Sans CJK TC"};
    const char* face = faces[static_cast<std::size_t>(std::clamp(language, 0, 4))];
    QFont font;
    font.setFamilies({QString::fromLatin1(face), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("Noto Sans")});
    font.setPointSizeF(points);
    return font;
}

}  // namespace kiro::ui
