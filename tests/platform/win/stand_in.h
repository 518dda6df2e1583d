#pragma once
#include <string>

namespace kz::test {

// Full path of the running test executable, which also serves as the stand-in programs
// (see stand_in.cpp): "--kz-stand-in print|args|whoami|stderr|sleep|spawn ..." and, copied as
// ODAFileConverter.exe, the DWG converter.
std::wstring testExecutable();

} // namespace kz::test
