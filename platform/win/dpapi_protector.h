#pragma once
#include "core/host/secret_protector.h"

namespace kz {

// The service keys of config.ini sealed with the Windows data protection for the current user,
// never asking the user anything.
class DpapiProtector : public SecretProtector {
public:
    bool protect(const std::string& plain, std::string& sealed) override;
    bool unprotect(const std::string& sealed, std::string& plain) override;
};

} // namespace kz
