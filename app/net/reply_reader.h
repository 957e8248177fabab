// Large replies are read away from the UI thread: building the tree of a
// reply of many megabytes takes long enough to freeze the window for its
// whole parse.
#pragma once

#include <QByteArray>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include <QCoro/QCoroTask>

// A body larger than this is read on the reply reader's thread; a smaller one
// where it arrived, at once (it is read faster than a frame lasts).
constexpr qsizetype largeReplyBytes = 1024 * 1024;

// The one thread that reads large replies, kept for the process, so that what
// a reader keeps per thread (the live queue's parser) stays warm for its next
// reply.
QThreadPool &replyReaderPool();

// Runs `work` on the reply reader's thread and completes on the caller's
// thread once it has run. `work` must not throw.
QCoro::Task<void> runOnReplyReader(std::function<void()> work);

// The value of `read(text)`, read at once when the text is at most
// largeReplyBytes long and on the reply reader's thread otherwise; the
// exception it raised is raised here.
template <typename Read>
QCoro::Task<std::invoke_result_t<Read &, const QByteArray &>> readReply(QByteArray text, Read read)
{
    using Result = std::invoke_result_t<Read &, const QByteArray &>;
    // The text is handed on, not copied: a reader taking it by value may
    // keep its bytes.
    if (text.size() <= largeReplyBytes)
        co_return read(std::move(text));
    auto value = std::make_shared<std::optional<Result>>();
    auto failure = std::make_shared<std::exception_ptr>();
    // Named, not a temporary of the awaited call: the work outlives the
    // suspension on the other thread.
    std::function<void()> work = [value, failure, text = std::move(text), read = std::move(read)]() mutable {
        try {
            value->emplace(read(std::move(text)));
        } catch (...) {
            *failure = std::current_exception();
        }
    };
    co_await runOnReplyReader(std::move(work));
    if (*failure)
        std::rethrow_exception(*failure);
    co_return std::move(**value);
}
