#pragma once
#include <memory>
#include <string>

#include "core/commands/api/command.h"

namespace kz {

// The drawn-table module's factory: NOVATABELA, EDITARTABELA, PERFISSECOES, SECAOPLATAFORMA,
// JANELASFORA and DESENHOS2D3D; nothing for any other name.
std::unique_ptr<Command> makeDrawTableTool(const std::string& name);

// SECAOPLATAFORMA (section_command.cpp).
std::unique_ptr<Command> cPlatformSection();

} // namespace kz
