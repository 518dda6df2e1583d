#pragma once
#include <string>

#include "core/ui/spreadsheet/grid_tab.h"

// The grids of the twelve tabs, one builder per tab (specOf dispatches).
namespace kz {

class Editor;

GridTab pointsTab(Editor& editor, const std::string& filter); // 0 "Pontos COGO"
GridTab groupsTab(Editor& editor);                            // 1 "Grupos de pontos"
GridTab pointStylesTab(Editor& editor);                       // 2 "Estilos de ponto"
GridTab surfacesTab(Editor& editor);                          // 3 "Superficies"
GridTab alignmentsTab(Editor& editor);                        // 4 "Alinhamentos"
GridTab layersTab(Editor& editor);                            // 5 "Camadas"
GridTab volumesTab(Editor& editor);                           // 6 "Volumes"
GridTab gradeTab(Editor& editor);                             // 7 "Cotas / greide"
GridTab structuresTab(Editor& editor);                        // 8 "Estruturas"
GridTab verificationTab(Editor& editor);                      // 9 "Verificacao"
GridTab drawnTableTab(Editor& editor);                        // 10 "Tabela"
GridTab profilesTab(Editor& editor);                          // 11 "Perfis e secoes"

// A number typed into a cell: parseNum's reading, false for text that is not wholly a number.
bool cellNumber(const std::string& text, double& out);

} // namespace kz
