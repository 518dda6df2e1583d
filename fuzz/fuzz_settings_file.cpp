// config.ini as it may be found after a crash, a hand edit or a copy from another machine: read
// into a fresh editor, written back and read again; the second text must equal the first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/document/editor/editor.h"
#include "core/host/process_state.h"
#include "core/host/secret_protector.h"

namespace {

// Protection that a test can undo: sealed bytes are the plain ones behind a fixed mark.
class MarkProtector : public kz::SecretProtector {
public:
    bool protect(const std::string& plain, std::string& sealed) override {
        sealed = "MARK" + plain;
        return true;
    }
    bool unprotect(const std::string& sealed, std::string& plain) override {
        if (sealed.compare(0, 4, "MARK") != 0) return false;
        plain = sealed.substr(4);
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    MarkProtector protector;
    kz::resetProcessState();
    std::string written;
    {
        auto ed = std::make_unique<kz::Editor>();
        ed->secretProtector = &protector;
        ed->applySettings(text);
        written = ed->settingsText();
    }
    kz::resetProcessState();
    auto again = std::make_unique<kz::Editor>();
    again->secretProtector = &protector;
    again->applySettings(written);
    if (again->settingsText() != written) __builtin_trap();
    again.reset();
    kz::resetProcessState();
    return 0;
}
