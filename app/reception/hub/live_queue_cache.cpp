/*
 * Serves the held value while the box pointer and clear count match the last read's; stored()
 * forgets the pointer to force a new read.
 */
#include "live_queue_cache.h"

LiveQueueCacheCopy::LiveQueueCacheCopy(BoxSource box, QString key) : m_box(std::move(box)), m_key(std::move(key)) {}

void LiveQueueCacheCopy::stored()
{
    m_readFrom = nullptr;
    m_value.reset();
    ++m_revision;
}

LiveQueueCacheView LiveQueueCacheCopy::view()
{
    Box *box = m_box ? m_box() : nullptr;
    if (!box) {
        if (m_readFrom || m_value) {
            m_readFrom = nullptr;
            m_value.reset();
            ++m_revision;
        }
    } else if (box != m_readFrom) {
        // Counted before the read, so that a clear during it still shows on the next view.
        const quint64 clears = box->clearCount();
        auto value = box->get(m_key);
        m_value = value ? std::make_shared<const Json>(std::move(*value)) : nullptr;
        // Set only after get() returns: a read that throws is tried again.
        m_readFrom = box;
        m_clears = clears;
        ++m_revision;
    } else if (box->clearCount() != m_clears) {
        // Emptied since the read: nothing is left to serve until the next store.
        m_clears = box->clearCount();
        // With nothing held, a clear changes no answer and the revision stays.
        if (m_value) {
            m_value.reset();
            ++m_revision;
        }
    }
    return {m_revision, m_value};
}
