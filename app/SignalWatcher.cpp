#include "SignalWatcher.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <utility>

namespace {

sigset_t SignalSet(std::initializer_list<int> numbers) {
    sigset_t set;
    sigemptyset(&set);
    for (const int number : numbers) sigaddset(&set, number);
    return set;
}

const sigset_t kStopSignals = SignalSet({SIGINT, SIGTERM, SIGHUP});

QString SignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return QStringLiteral("SIGINT");
        case SIGTERM:
            return QStringLiteral("SIGTERM");
        default:
            return QStringLiteral("SIGHUP");
    }
}

// So that the shell sees 128 + the signal's number, and a script running us stops after
// Ctrl-C as it would for any other program.
[[noreturn]] void EndBy(int signal) {
    std::signal(signal, SIG_DFL);
    const sigset_t set = SignalSet({signal});
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    _exit(128 + signal);  // not reached: the default action ends the process
}

}  // namespace

struct SignalWatcher::State {
    std::mutex mutex;
    StopRequest* stop = nullptr;  // none once the load is over
    int received = 0;             // -1 once the process is closing
};

SignalWatcher::SignalWatcher(StopRequest& stop) : m_state(std::make_shared<State>()) {
    m_state->stop = &stop;
    pthread_sigmask(SIG_BLOCK, &kStopSignals, nullptr);
    std::thread([state = m_state] {
        for (;;) {
            int signal = 0;
            if (sigwait(&kStopSignals, &signal) != 0) continue;
            const std::lock_guard lock(state->mutex);
            if (state->received != 0) EndBy(signal);
            state->received = signal;
            if (state->stop) state->stop->Request(QStringLiteral("signal ") + SignalName(signal));
        }
    }).detach();
}

SignalWatcher::~SignalWatcher() {
    const std::lock_guard lock(m_state->mutex);
    m_state->stop = nullptr;
    if (m_state->received == 0) m_state->received = -1;
}

void SignalWatcher::EndIfSignalled() {
    int received = 0;
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->stop = nullptr;
        received = std::exchange(m_state->received, -1);
    }
    if (received > 0) EndBy(received);
}
