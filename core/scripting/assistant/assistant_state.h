#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/document/text/line_kind.h"

namespace kz {

// One request to a provider: the only thing the worker thread and the interface share. The
// worker writes the result under the mutex, done last; the interface reads it under the mutex.
struct AiJob {
    std::mutex mutex;
    bool done = false;
    bool ok = false;
    std::string response; // the reply body as received, also on failure
    std::string error;    // the host's error text
};

// The AI assistant: what the dialog shows and the one pending request. The provider, key, model
// and address are settings of the Editor (aiProvider, aiKey, aiModel, aiUrl). Held by the Editor
// as `assistant`.
struct AssistantState {
    int32_t language = 0; // 1 Python, anything else Lisp
    std::string request;  // the request text last taken from the dialog
    std::string code;     // the generated or pasted code
    std::string status;   // the status line; empty shows the provider line
    LineKind statusKind = LineKind::Plain; // what its writer says the status is: a failure warns
    bool busy = false;    // a request is pending
    std::shared_ptr<AiJob> job;
    // The worker of the last request. It is joined before the next one starts and when the
    // record goes, so it never outlives the host and job it works with.
    std::thread worker;

    // Sets the status line with the kind its writer knows it to be.
    void say(std::string text, LineKind kind = LineKind::Plain) {
        status = std::move(text);
        statusKind = kind;
    }

    AssistantState() = default;
    AssistantState(const AssistantState&) = delete;
    AssistantState& operator=(const AssistantState&) = delete;
    ~AssistantState() {
        if (worker.joinable()) worker.join();
    }
};

} // namespace kz
