// Calls every operation of the document that the favourites library defines, so that linking
// it shows which library a program needs for them.
#include "service/tarvo_doc.h"

namespace kiro::probe {

// Never run, but a function the program exports: its calls must be resolved at link time.
void UseFavoriteOperations(CTarvoDoc& doc);

void UseFavoriteOperations(CTarvoDoc& doc)
{
    (void)doc.ReadFavoriteSlots();
    doc.SetSlotCourse(1);
    (void)doc.GetFavoriteUpdateCodes();
    (void)doc.LoadSlotCourseInfo(1);
    (void)doc.LoadItemList("");
}

}  // namespace kiro::probe

int main()
{
    return 0;
}
