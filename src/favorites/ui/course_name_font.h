#pragma once

#include <QFont>

namespace kiro::ui {

// A font for course and catalogue names in the run's language: the Noto CJK face of that
// language's script, which carries Latin letters too.
QFont CourseNameFont(int language, double points);

}  // namespace kiro::ui
