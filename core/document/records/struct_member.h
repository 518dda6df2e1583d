#pragma once

namespace kz {

// One drawn structural member; its content belongs to the structural analysis code.
struct StructMember {};

} // namespace kz
