#pragma once
#include "engine/core/EngineLoop.h"
#include "engine/net/SmtpClient.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ih {

/// Sends mail without holding up the frame: each send runs on one worker thread, one after the
/// other, and its result comes back to the main thread at the start of a later frame (the input
/// phase), where its completion runs. Headless runs wait for the result in the next frame instead,
/// so that a scripted run sees it in the same frame every time.
class MailService final : public EngineSystem {
public:
    using Completion = std::function<void(const MailResult&)>;
    static constexpr int kOrder = -140;

    static MailService& Get();
    ~MailService() override;

    /// Queues the message; `done` runs on the main thread once it is sent or has failed.
    void Send(SmtpSettings settings, MailMessage message, Completion done);
    /// Sends queued or under way plus results not yet delivered.
    size_t pending() const;
    /// Runs the completions of finished sends; with `waitForAll`, first waits until every queued
    /// send has finished (each is bounded by its timeout).
    void Deliver(bool waitForAll);

    int order() const override { return kOrder; }
    void PollInput() override;

private:
    MailService() = default;
    struct Job {
        SmtpSettings settings;
        MailMessage message;
        Completion done;
        MailResult result;
    };
    void Work();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    std::deque<Job> m_queue, m_done;
    bool m_busy = false, m_stop = false;
    std::atomic<bool> m_cancel{false};
    std::thread m_worker;
};

} // namespace ih
