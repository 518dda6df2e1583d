/*
 * Finds form fields by exact label; the first duplicate wins.
 */
#include "core/ui/forms/form_fields.h"

namespace kz {

DialogField* fieldLabelled(Dialog& dialog, const std::string& label) {
    for (DialogField& f : dialog.fields)
        if (f.label == label) return &f;
    return nullptr;
}

std::string valueLabelled(const Dialog& dialog, const std::string& label) {
    for (const DialogField& f : dialog.fields)
        if (f.label == label) return f.value;
    // A missing label reads the same as an empty value.
    return {};
}

} // namespace kz
