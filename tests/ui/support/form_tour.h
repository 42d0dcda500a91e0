#pragma once

// Takes the program through every form and dialog a golfer meets, each as it looks in use,
// and hands each window to a visitor: the language dialog, the main form without and with a
// device, the favourites form, the course selection at every level down to the courses, the
// log form while it reads and the update form while it writes. The tour ends with the write
// cancelled, which ends the program.
#include <QString>
#include <functional>

#include "ui/favorites/favorites_fixture.h"

namespace kiro::ui::test {

// The window as shown (the frame or a dialog) and the name of the stop.
using FormVisitor = std::function<void(QWidget& window, const QString& stop)>;

// A device must not be attached yet. False when a step did not come about.
bool TourForms(CFavoritesFixture& fixture, int language, const FormVisitor& visit);

}  // namespace kiro::ui::test
