#pragma once
#include <memory>
#include <string>

namespace kz {

class Command;

// ASSISTENTE and PYTHON.
std::unique_ptr<Command> makeAssistantTool(const std::string& name);

} // namespace kz
