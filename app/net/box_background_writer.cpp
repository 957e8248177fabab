/*
 * Runs a queue of writes on one thread. put() adds a job under the mutex and wakes run(), which
 * takes jobs from the front, writes each with the mutex released and posts the outcome to the
 * context's event loop. The destructor sets the stop flag and joins.
 */
#include "box_background_writer.h"

#include "box_store.h"

#include <optional>

// The thread is declared last in the class, so the mutex, conditions and queue exist before run()
// uses them.
BoxBackgroundWriter::BoxBackgroundWriter(const Box &box)
    : m_connection(box.openSecondConnection()), m_thread([this] { run(); })
{
}

BoxBackgroundWriter::~BoxBackgroundWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void BoxBackgroundWriter::put(QString key, QByteArray jsonText, quint64 clears, QObject *context, Written written)
{
    std::optional<Job> replaced;
    {
        std::lock_guard lock(m_mutex);
        Job job{std::move(key), std::move(jsonText), clears, context, std::move(written)};
        for (Job &waiting : m_jobs)
            if (waiting.key == job.key) {
                // The newer value takes over the old one's place in the queue. A job already being
                // written is no longer in it and is not replaced.
                replaced = std::move(waiting);
                waiting = std::move(job);
                break;
            }
        if (!replaced)
            m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    if (replaced)
        report(*replaced, false);
}

void BoxBackgroundWriter::waitForWrites()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void BoxBackgroundWriter::report(Job &job, bool stored)
{
    if (!job.written)
        return;
    // The context may be gone by the time the event loop gets there: the
    // call then goes with it.
    if (QObject *context = job.context.data())
        QMetaObject::invokeMethod(
            context, [written = std::move(job.written), stored] { written(stored); }, Qt::QueuedConnection);
}

void BoxBackgroundWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        // The stop flag counts only once the queue is empty, so waiting jobs are still written.
        if (m_jobs.empty()) {
            if (m_stopping)
                return;
            continue;
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set under the same lock as the pop, so waitForWrites() cannot take the job in hand for
        // finished.
        m_busy = true;
        lock.unlock();
        bool stored = false;
        try {
            stored = m_connection->putJsonTextUnlessCleared(job.key, job.text, job.clears);
        } catch (const BoxError &) {
            // The older copy stays.
        }
        report(job, stored);
        // Frees the text before the mutex is taken again.
        job = Job();
        lock.lock();
        m_busy = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}
