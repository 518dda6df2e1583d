// The command line as a user drives it: characters typed one by one and keys pressed, through
// every command they reach. Bytes 1 to 33 press the key of that number (kz::Key), a byte of 128
// or more types the code point it makes with the next byte, any other byte is typed as it is.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/host/process_state.h"
#include "core/scripting/lisp/lisp_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kz::resetProcessState();
    {
        auto ed = std::make_unique<kz::Editor>();
        // A typed line is Lisp; a low limit keeps a runaway loop within the fuzzer's time and memory.
        ed->lisp.engine->evalLimit = 20000;
        for (size_t i = 0; i < size; ++i) {
            const uint8_t b = data[i];
            if (b >= 1 && b <= 33) {
                ed->keyDown(kz::Key(b));
            } else if (b >= 0x80 && i + 1 < size) {
                ed->charTyped(uint32_t(b & 0x7F) << 8 | data[++i]);
            } else {
                ed->charTyped(b);
            }
        }
    }
    kz::resetProcessState();
    return 0;
}
