// The cached live queue (`live_queue_cache` of the cache box) as the LAN hub
// reads it: kept in memory behind a revision, so that the hub decodes the
// box's text once per change, not on every request, and builds its reply
// only when the queue changed.
#pragma once

#include "net/box_store.h"

#include <QString>
#include <functional>
#include <memory>

struct LiveQueueCacheView {
    // Changes whenever the value may have changed.
    quint64 revision = 0;
    // None when nothing is cached.
    std::shared_ptr<const Json> value;
};

class LiveQueueCacheCopy
{
public:
    // The open cache box, or nullptr before start-up opened it.
    using BoxSource = std::function<Box *()>;

    LiveQueueCacheCopy(BoxSource box, QString key);

    // The box now holds a new value under the key: read it on the next view.
    void stored();
    // The value the box holds: read from the box once per change, then from
    // memory, with no query to the box in between. A box emptied meanwhile
    // (the sign-out clears it) gives none at once. A failed read throws
    // BoxError.
    LiveQueueCacheView view();

private:
    BoxSource m_box;
    QString m_key;
    Box *m_readFrom = nullptr;  // the box m_value was read from
    quint64 m_clears = 0;       // its clearCount then
    std::shared_ptr<const Json> m_value;
    quint64 m_revision = 0;
};
