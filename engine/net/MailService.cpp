#include "engine/net/MailService.h"

#include "engine/core/Application.h"

namespace ih {

namespace {
const bool kRegistered = [] {
    EngineLoop::AddSystem(&MailService::Get());
    return true;
}();
} // namespace

MailService& MailService::Get() {
    static MailService s;
    return s;
}

MailService::~MailService() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    // A send still under way is given up rather than holding the exit for its timeout.
    m_cancel = true;
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

void MailService::Send(SmtpSettings settings, MailMessage message, Completion done) {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(Job{std::move(settings), std::move(message), std::move(done), {}});
    if (!m_worker.joinable()) m_worker = std::thread([this] { Work(); });
    m_wake.notify_one();
}

size_t MailService::pending() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size() + m_done.size() + (m_busy ? 1 : 0);
}

void MailService::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
        if (m_stop) return;
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        job.result = SmtpClient::Send(job.settings, job.message, &m_cancel);
        // The secret leaves memory with the job; only the result travels on.
        job.settings.password.assign(job.settings.password.size(), '\0');
        lock.lock();
        m_busy = false;
        m_done.push_back(std::move(job));
        m_finished.notify_all();
    }
}

void MailService::Deliver(bool waitForAll) {
    std::unique_lock lock(m_mutex);
    if (waitForAll) m_finished.wait(lock, [&] { return m_queue.empty() && !m_busy; });
    // One at a time, so that an idle frame allocates nothing and a completion may send again.
    while (!m_done.empty()) {
        Job job = std::move(m_done.front());
        m_done.pop_front();
        lock.unlock();
        if (job.done) job.done(job.result);
        lock.lock();
    }
}

void MailService::PollInput() {
    // Cheap when idle: a lock or two per frame, no allocation.
    Deliver(Application::isHeadless() && pending() > 0);
}

} // namespace ih
