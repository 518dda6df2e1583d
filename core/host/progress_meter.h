#pragma once
#include <string>

namespace kz {

class Host;

// Reports the progress of a long piece of work through the host, but only once the work has
// run longer than `delayMs`, so that quick runs show nothing. The figure is passed on only
// when its whole percent changes; the end is reported when the meter goes out of scope.
// For the interface thread.
class ProgressMeter {
public:
    ProgressMeter(Host* host, std::string text, double delayMs = 500);
    ~ProgressMeter();
    ProgressMeter(const ProgressMeter&) = delete;
    ProgressMeter& operator=(const ProgressMeter&) = delete;

    // The share of the work done, 0..1 (clamped).
    void update(double fraction);
    bool shown() const { return shown_; }
    // Reports the share done and asks the host whether the user wants the work stopped; true
    // to stop. Without a host the work always goes on.
    bool updateAndPoll(double fraction);

private:
    Host* host_;
    std::string text_;
    double start_;
    double delayMs_;
    int percent_ = -1;
    bool shown_ = false;
};

} // namespace kz
