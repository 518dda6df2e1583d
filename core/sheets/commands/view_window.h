#pragma once
#include <memory>

#include "core/commands/api/command.h"

namespace kz {

struct Document;

// The scale VISTAJANELA gives a view of w x h mm (its 6 mm title band always deducted) that
// must show a model box of dx x dy metres: the first of the drawing's standard scales, in list
// order, that holds it in 95 % of the view, else the first of the window table at least the
// one needed, else 1000000.
int32_t viewWindowScale(const Document& doc, double w, double h, double dx, double dy);

// VISTAJANELA: the model area of the view the view form named, picked by two corners.
std::unique_ptr<Command> cViewWindow();

} // namespace kz
