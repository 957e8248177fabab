// Where the session finds the open cache box `orvane_cache_box` (a provider
// of the root scope): start-up hands it the box it opened; clearSession
// empties that box.
#pragma once

#include "box_store.h"

class CacheBoxAccess
{
public:
    // None until start-up opened the box.
    Box *cacheBox() const { return m_box; }
    void setCacheBox(Box *box) { m_box = box; }

private:
    Box *m_box = nullptr;
};
