#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/records/sheet_view.h"
#include "core/geometry/base/vec.h"

namespace kz {

// Complete wherever a Sheet is made, copied or destroyed (document.h brings it in); a sheet only
// names it here so that the sheet records stay beside the document model, not above it.
struct Entity;

// A paper-space sheet with its main plan, views, title block and paper-space entities.
struct Sheet {
    std::string name = "Folha 1";
    int32_t paperIndex = 3; // 0 A0 .. 4 A4
    bool landscape = true;
    bool mainLocked = false; // scale and framing of the main plan fixed
    bool mainAnnotative = true;
    int32_t scale = 1000;      // main plan 1:N
    int32_t frameTemplate = 0; // 0..7
    Vec2 mainCenter;           // drawing point at the centre of the main plan
    std::string project;       // title-block texts; may hold line breaks
    std::string client;
    std::string technician;
    std::string date;
    std::string sheetNumber = "01/01";
    std::string title;       // empty = the sheet name
    int32_t perimeterId = 0; // model-space entity of the property perimeter; 0 = none
    bool northArrow = true;
    bool graphicScale = true;
    bool perimeterSides = true; // label distances and azimuths of the perimeter
    bool mainPlan = true;       // false: the sheet is made of views only
    std::vector<SheetView> views;
    int32_t plotStyle = 0; // 0..6
    std::string revision = "00";
    std::string observations;
    std::string equipment;
    std::string surveyMethod;
    std::string owner;
    std::vector<Entity> paperEntities;
};

} // namespace kz
