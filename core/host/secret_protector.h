#pragma once
#include <string>

namespace kz {

// The platform's per-user data protection, used for the service keys of config.ini. The
// Windows host implements it with the system's data protection; tests replace it.
class SecretProtector {
public:
    virtual ~SecretProtector() = default;
    // Bytes only the current user can unprotect; false when the platform refuses.
    virtual bool protect(const std::string& plain, std::string& sealed) = 0;
    // False when the bytes were not protected for this user on this machine, or are damaged.
    virtual bool unprotect(const std::string& sealed, std::string& plain) = 0;
};

} // namespace kz
