// Writes JSON texts into a box from a thread of its own, through a connection
// of its own to the box's file, so that storing a large value (a day's queue
// of tens of thousands of rows) never holds the thread that asked for it.
// A value still waiting when a newer one for the same key is put is replaced:
// only the newest is written. A value is not written once the box was emptied
// after it was put (the sign-out's clear wins over a late write).
//
//   BoxBackgroundWriter writer(cacheBox);
//   writer.put(key, replyBytes, this, [](bool stored) { ... });  // returns at once
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class Box;

class BoxBackgroundWriter
{
public:
    // True when the value was stored; false when it was not JSON, the box was
    // emptied after the put, a newer value replaced it or the write failed.
    using Written = std::function<void(bool stored)>;

    // Opens its connection to the box's file at once (BoxError when it cannot).
    explicit BoxBackgroundWriter(const Box &box);
    // Writes what is still waiting, then stops its thread.
    ~BoxBackgroundWriter();
    BoxBackgroundWriter(const BoxBackgroundWriter &) = delete;
    BoxBackgroundWriter &operator=(const BoxBackgroundWriter &) = delete;

    // Returns at once. `written` runs later on the thread of `context`, an
    // object that outlives the writer (a report still queued when it is
    // deleted goes with it).
    void put(QString key, QByteArray jsonText, quint64 clears, QObject *context, Written written);
    // Blocks until every value put so far has been handled.
    void waitForWrites();

private:
    struct Job {
        QString key;
        QByteArray text;
        quint64 clears = 0;
        QPointer<QObject> context;
        Written written;
    };

    void run();
    static void report(Job &job, bool stored);

    std::unique_ptr<Box> m_connection;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};
