#pragma once

#include <memory>

#include "StopRequest.h"

// In unattended mode SIGINT, SIGTERM and SIGHUP stop the load rather than the process: a
// watcher thread turns the first into a stop request, and the process ends by that signal once
// the log and the report are written. A second signal ends it at once.
class SignalWatcher {
public:
    // Blocks the three signals before starting the watcher; every thread started later
    // inherits the block, so this comes before any other.
    explicit SignalWatcher(StopRequest& stop);
    // From here on a first signal is no longer a stop request: it ends the process at once.
    ~SignalWatcher();
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

    // The load is over: a signal received ends the process as it would have, with its default
    // action; without one, returns.
    void EndIfSignalled();

private:
    struct State;
    // Shared with the watcher thread, which lives until the process ends.
    std::shared_ptr<State> m_state;
};
