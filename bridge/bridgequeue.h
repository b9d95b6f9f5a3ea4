// BridgeQueue: runs the calls to the word processor on a worker thread of
// their own, one after another in the order they were made, so that the
// thread that makes them (the GUI thread) never waits for the office.
//
// Each call has one deadline for the whole call. A call past it is reported
// as TimedOut and the bridge's connection is closed, which makes the blocked
// call return; the next call connects anew. Results come back on the thread
// that owns the queue, through the callback given with the call and through
// finished().
#pragma once

#include "bridge/sendresult.h"
#include "bridge/wordbridge.h"

#include <QObject>
#include <QPointer>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QThread;
class QTimer;
class BridgeWorker;

class BridgeQueue : public QObject {
    Q_OBJECT

public:
    using Callback = std::function<void(const SendResult&)>;
    static constexpr std::chrono::milliseconds defaultDeadline{2000};

    // The queue owns the bridge and, from now on, calls it only on its
    // worker thread.
    explicit BridgeQueue(std::unique_ptr<WordBridge> bridge, QObject* parent = nullptr);
    // Cuts off a call in progress, forgets the waiting ones (their callbacks
    // are not called) and ends the worker thread, waiting at most one
    // deadline for it; a call that still does not return is left behind
    // with the bridge.
    ~BridgeQueue() override;
    BridgeQueue(const BridgeQueue&) = delete;
    BridgeQueue& operator=(const BridgeQueue&) = delete;

    // The time one call may take, from the moment it starts (not while it
    // waits for the calls before it). Applies to calls started afterwards.
    void setDeadline(std::chrono::milliseconds deadline);
    std::chrono::milliseconds deadline() const { return m_deadline; }

    // Queue a call and return at once with its number (counting from 1).
    // When done is given, it runs with the result on this queue's thread,
    // unless context is given and has been destroyed by then.
    quint64 insert(const QString& text, const QString& font,
                   InsertMode mode = InsertMode::CaretAfter, QObject* context = nullptr,
                   Callback done = {});
    quint64 copySelection(QObject* context = nullptr, Callback done = {});
    quint64 readSelection(QObject* context = nullptr, Callback done = {});
    quint64 replaceSelection(const QString& taken, const QString& replacement, const QString& font,
                             QObject* context = nullptr, Callback done = {});
    quint64 setReadings(const QString& taken, const QStringList& readings,
                        QObject* context = nullptr, Callback done = {});

    // Calls made and not yet answered, the running one included.
    int pendingCount() const;

signals:
    // Every call's result, in the order the calls were made.
    void finished(quint64 call, const SendResult& result);

private:
    struct Call {
        quint64 id = 0;
        std::function<SendResult(WordBridge&)> work;
        bool hasContext = false;
        QPointer<QObject> context;
        Callback done;
    };

    quint64 enqueue(std::function<SendResult(WordBridge&)> work, QObject* context, Callback done);
    void startNext();
    void onRan(quint64 id, const SendResult& result);
    void onDeadline();
    void deliver(Call& call, const SendResult& result);
    void deliverLater(Call call, const SendResult& result);

    std::unique_ptr<WordBridge> m_bridge;
    QThread* m_thread;
    BridgeWorker* m_worker; // lives in m_thread
    QTimer* m_deadlineTimer;
    std::chrono::milliseconds m_deadline = defaultDeadline;
    quint64 m_lastId = 0;
    std::deque<Call> m_waiting;
    std::optional<Call> m_running;
    // The running call was reported TimedOut; its result, when it comes, is
    // only logged.
    bool m_runningAbandoned = false;
    // A call that timed out did not return even one more deadline after its
    // connection was closed: the worker is stuck, and calls fail at once
    // until it comes back.
    bool m_workerStuck = false;
};
