/*
 * Builds the font for course names from the language's faces, with Noto Sans last as the fallback.
 */
#include "favorites/ui/course_name_font.h"

#include <QString>
#include <QStringList>

#include "shell/ui/language_look.h"

namespace kiro::ui {

QFont CourseNameFont(int language, double points)
{
    QFont font;
    font.setFamilies(LanguageFaces(language) + QStringList{QStringLiteral("Noto Sans")});
    font.setPointSizeF(points);
    return font;
}

}  // namespace kiro::ui
