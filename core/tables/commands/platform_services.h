#pragma once
// What the section command and the profiles tab need of the platform module: its rows and their
// edits, declared below the module so that the tables reach them without including it.
#include "core/document/records/platform_section_rows.h"
