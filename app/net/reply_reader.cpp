/*
 * Queues work on a one-thread pool created at first use and turns its end into a future the
 * calling coroutine awaits.
 */
#include "reply_reader.h"

#include <QFuture>
#include <QPromise>

#include <QCoro/QCoroFuture>

namespace {
struct ReaderPool : QThreadPool {
    ReaderPool()
    {
        setMaxThreadCount(1);
        // A negative timeout keeps the idle thread from expiring between replies.
        setExpiryTimeout(-1);
    }
};
}

QThreadPool &replyReaderPool()
{
    static ReaderPool pool;
    return pool;
}

QCoro::Task<void> runOnReplyReader(std::function<void()> work)
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> done = promise->future();
    promise->start();
    replyReaderPool().start([promise, work = std::move(work)] {
        work();
        promise->finish();
    });
    co_await done;
}
