#include "core/commands/api/make_command.h"

#include <iterator>

#include "core/commands/alignment/alignment_commands.h"
#include "core/commands/blocks/block_commands.h"
#include "core/commands/cogo/line_commands.h"
#include "core/commands/corners/corner_commands.h"
#include "core/scripting/assistant/assistant_commands.h"
#include "core/commands/dims/dim_commands.h"
#include "core/commands/draw/draw_commands.h"
#include "core/commands/hatch/hatch_commands.h"
#include "core/commands/help/help_commands.h"
#include "core/commands/inquiry/inquiry_commands.h"
#include "core/commands/layers/layer_commands.h"
#include "core/commands/settings/setting_commands.h"
#include "core/commands/survey/survey_commands.h"
#include "core/design/corridor/corridor_commands.h"
#include "core/design/grading/levelling/level_grid.h"
#include "core/design/grading/surfedit/surf_edit.h"
#include "core/design/drainage/drainage_commands.h"
#include "core/design/featurelines/feature_line_commands.h"
#include "core/design/platform/platform_commands.h"
#include "core/host/process_state.h"
#include "core/lots/lots_tool.h"
#include "core/sheets/commands/sheet_tool.h"
#include "core/struct/analysis_tool.h"
#include "core/struct/struct_tool.h"
#include "core/survey/commands/survey_tool.h"
#include "core/survey/memorial/memorial_command.h"
#include "core/tables/commands/table_commands.h"

namespace kz {

namespace {

// The one registration point. A factory that knows a name hides every later command of that name,
// so module factories come before the core's own lists. A module plugs in by adding its factory
// at its place here:
//   makeCornerTool, makeLotsTool, makeLineTool, makeSurveyTool, makeDrainageTool, makeDimTool,
//   makeClipboardTool, makeEditTool, makeGradingTool, makeMemorialTool, makeHatchTool,
//   makeBlockTool, makeFeatureTool, makeProfileTool, makeAnalyzeTool, makeStructTool,
//   makeCorridorTool, makeAssistantTool, makeSheetTool (PLANILHA among its names), then
//   makeStyleDialogCommands, makeVolAxisTool, makeDrawTableTool, makeSurfEditTool, then
//   makeSettingFileCommands and makeCoordCommands (DISTTOPO among the core's own names; MAPCORD
//   with it, as no factory
//   between knows that name), makeDrawTool, and the core's own lists last: makeDrawCommands,
//   makeLayerCommands (colour, layer, lineweight, linetype and style commands),
//   makeInquiryCommands, makeSurveyCommands (points and surfaces), makeAlignmentTool (alignments,
//   profiles, sections, towers), makeFileCommands, makeSettingCommands (settings and one-shots),
//   makeHelpCommands (AJUDA, ROTINAS, CARREGAR), makeCoreCommands.
constexpr CommandFactory kFactories[] = {
    makeCornerTool,          makeLotsTool,
    makeLineTool,
    makeSurveyTool,
    makeDimTool,             makeDrainageTool,
    makeClipboardTool,       makeEditTool,
    makeGradingTool,
    makeMemorialTool,        makeHatchTool,
    makeBlockTool,           makeFeatureTool,
    makeSheetTool,
    makeProfileTool,         makeCorridorTool,
    makeAssistantTool,       makeAnalyzeTool,
    makeStructTool,          makeStyleDialogCommands,
    makeVolAxisTool,
    makeDrawTableTool,
    makeSurfEditTool,        makeSettingFileCommands,
    makeCoordCommands,       makeDrawCommands,
    makeLayerCommands,       makeInquiryCommands,
    makeSurveyCommands,      makeAlignmentTool,
    makeFileCommands,        makeSettingCommands,
    makeHelpCommands,        makeCoreCommands,
};

} // namespace

std::unique_ptr<Command> makeCommand(const std::string& name) {
    if (CommandFactory test = processState().testCommandFactory)
        if (auto command = test(name)) return command;
    for (CommandFactory factory : kFactories)
        if (auto command = factory(name)) return command;
    return nullptr;
}

void setTestCommandFactory(CommandFactory factory) { processState().testCommandFactory = factory; }

} // namespace kz
