// The backend's live-queue reply read straight from its JSON text into its
// rows, with no tree in between: a day of 2,000 rows has to reach the front
// desk within one frame. The rows follow the same rules as every other
// source (queue_entry.h).
#pragma once

#include <QByteArray>
#include <optional>

#include "queue_entry.h"

struct LiveQueueReply {
    LiveQueueResult result;  // from the backend
    QByteArray data;         // the reply's `data` object as sent
};

// The rows of a reply whose `status` is "success"; none for any other reply
// (another status, no status, a body that is not an object). Throws
// std::invalid_argument when the text is not JSON or nests deeper than
// maxJsonDepth, or when a "success" carries a `data` that is not an object or
// a row that is not one. A value that cannot be read (a number beyond any
// range) is that field's default; a byte-order mark at the start is skipped
// and invalid UTF-8 reads as U+FFFD.
std::optional<LiveQueueReply> readLiveQueueReply(const QByteArray &text);
