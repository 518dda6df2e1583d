/*
 * Seals and unseals byte strings with the Windows data protection API. Both public methods go
 * through run, where a flag picks the direction and the output string is replaced only on success.
 */
#include "platform/win/dpapi_protector.h"

#include <windows.h>
#include <wincrypt.h>

#include <limits>

namespace kz {

namespace {

bool run(bool seal, const std::string& in, std::string& out) {
    if (in.size() > std::numeric_limits<DWORD>::max()) return false;
    DATA_BLOB input{DWORD(in.size()), reinterpret_cast<BYTE*>(const_cast<char*>(in.data()))};
    DATA_BLOB output{};
    const BOOL ok = seal
        ? CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output)
        : CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output);
    if (!ok) return false;
    out.assign(reinterpret_cast<const char*>(output.pbData), output.cbData);
    // When unsealing, this buffer holds the plain text, so it is wiped before LocalFree returns it
    // to the system.
    SecureZeroMemory(output.pbData, output.cbData);
    LocalFree(output.pbData);
    return true;
}

} // namespace

bool DpapiProtector::protect(const std::string& plain, std::string& sealed) { return run(true, plain, sealed); }

bool DpapiProtector::unprotect(const std::string& sealed, std::string& plain) { return run(false, sealed, plain); }

} // namespace kz
