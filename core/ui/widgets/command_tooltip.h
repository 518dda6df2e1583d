#pragma once
// The tooltip of a command is written by the command set's help.
#include "core/commands/help/help_text.h"
