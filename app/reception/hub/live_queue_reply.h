// The backend's live-queue reply read straight from its JSON text into its
// rows, with no tree in between: a day of 2,000 rows has to reach the front
// desk within one frame. The rows follow the same rules as every other
// source (queue_entry.h).
#pragma once

#include <QByteArray>
#include <chrono>
#include <optional>

#include <QCoro/QCoroTask>

#include "queue_entry.h"

// The largest live-queue reply the desk reads: a day of 50,000 rows is about
// 21 MB, and the reader takes four times the text's size again for its index.
constexpr qint64 liveQueueReplyLimit = 64 * 1024 * 1024;
// The longest the desk waits for the whole reply before it shows its saved
// queue: a day of thousands of rows is well under a megabyte and comes within
// a few seconds on a slow line, and the board asks again on its next refresh.
constexpr std::chrono::milliseconds liveQueueDeadline{30000};

struct LiveQueueReply {
    LiveQueueResult result;  // from the backend
    QByteArray data;         // the reply's `data` object as sent
};

// The rows of a reply whose `status` is "success"; none for any other reply
// (another status, no status, a body that is not an object). Throws
// std::invalid_argument when the text is not JSON or nests deeper than
// maxJsonDepth, when it holds more than maxLiveQueueRows rows, or when a
// "success" carries a `data` that is not an object or a row that is not one.
// A value that cannot be read (a number beyond any range) is that field's
// default; a byte-order mark at the start is skipped and invalid UTF-8 reads
// as U+FFFD. The `data` bytes are the text's own, cut in place when nothing
// else holds the text (moved in), so a long day's reply is not copied for its
// cache.
std::optional<LiveQueueReply> readLiveQueueReply(QByteArray text);

// readLiveQueueReply, on the reply reader's thread when the text is large
// (reply_reader.h), so that a day of tens of thousands of rows leaves the
// window answering.
QCoro::Task<std::optional<LiveQueueReply>> readLiveQueueReplyAway(QByteArray text);
