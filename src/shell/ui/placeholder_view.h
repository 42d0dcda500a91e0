#pragma once

#include "shell/ui/form_view.h"

namespace kiro::ui {

// Holds a form's place in the frame until that form is built: it shows nothing and starts
// nothing.
class CPlaceholderView final : public CFormView {
public:
    CPlaceholderView(const CFormLinks& links, int childId, QWidget* parent)
        : CFormView(links, childId, parent)
    {
    }
};

}  // namespace kiro::ui
