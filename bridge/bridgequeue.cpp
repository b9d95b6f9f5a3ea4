// BridgeQueue: a worker thread that runs one bridge call at a time, a
// single-shot deadline timer per call on the caller's side, and the results
// posted back to the caller's thread.
#include "bridge/bridgequeue.h"

#include "bridge/bridgelog.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <exception>
#include <utility>

// Lives in the queue's worker thread; runs the calls posted to it and says
// when each is done. A signal, rather than a call into the queue, so that a
// queue that is gone is simply no longer told.
class BridgeWorker : public QObject {
    Q_OBJECT

signals:
    void ran(quint64 id, const SendResult& result);
};

namespace {

QString seconds(std::chrono::milliseconds duration) {
    return QString::number(duration.count() / 1000.0, 'g', 3);
}

} // namespace

BridgeQueue::BridgeQueue(std::unique_ptr<WordBridge> bridge, QObject* parent)
    : QObject(parent), m_bridge(std::move(bridge)), m_thread(new QThread(this)),
      m_worker(new BridgeWorker), m_deadlineTimer(new QTimer(this)) {
    qRegisterMetaType<SendResult>();
    m_thread->setObjectName(QStringLiteral("pelinart-bridge"));
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &BridgeWorker::ran, this, &BridgeQueue::onRan, Qt::QueuedConnection);
    // Precise: a coarse timer may fire up to 5% early.
    m_deadlineTimer->setSingleShot(true);
    m_deadlineTimer->setTimerType(Qt::PreciseTimer);
    connect(m_deadlineTimer, &QTimer::timeout, this, &BridgeQueue::onDeadline);
    m_thread->start();
}

BridgeQueue::~BridgeQueue() {
    m_waiting.clear();
    disconnect(m_worker, nullptr, this, nullptr);
    if (m_running)
        m_bridge->dropConnection();
    m_thread->quit();
    if (m_thread->wait(QDeadlineTimer(m_deadline)))
        return;
    // The call in progress does not come back: leave it the bridge and the
    // thread, and let them go when (if ever) it returns.
    qCWarning(lcBridge) << "a word processor call does not return; leaving it behind";
    WordBridge* bridge = m_bridge.release();
    QThread* thread = m_thread;
    thread->setParent(nullptr);
    connect(
        thread, &QThread::finished, thread,
        [bridge, thread] {
            delete bridge;
            thread->deleteLater();
        },
        Qt::DirectConnection);
}

void BridgeQueue::setDeadline(std::chrono::milliseconds deadline) {
    m_deadline = deadline;
}

quint64 BridgeQueue::insert(const QString& text, const QString& font, InsertMode mode,
                            QObject* context, Callback done) {
    return enqueue(
        [text, font, mode](WordBridge& bridge) { return bridge.insert(text, font, mode); }, context,
        std::move(done));
}

quint64 BridgeQueue::copySelection(QObject* context, Callback done) {
    return enqueue([](WordBridge& bridge) { return bridge.copySelection(); }, context,
                   std::move(done));
}

quint64 BridgeQueue::readSelection(QObject* context, Callback done) {
    return enqueue([](WordBridge& bridge) { return bridge.readSelection(); }, context,
                   std::move(done));
}

quint64 BridgeQueue::replaceSelection(const QString& taken, const QString& replacement,
                                      const QString& font, QObject* context, Callback done) {
    return enqueue(
        [taken, replacement, font](WordBridge& bridge) {
            return bridge.replaceSelection(taken, replacement, font);
        },
        context, std::move(done));
}

quint64 BridgeQueue::setReadings(const QString& taken, const QStringList& readings,
                                 QObject* context, Callback done) {
    return enqueue(
        [taken, readings](WordBridge& bridge) { return bridge.setReadings(taken, readings); },
        context, std::move(done));
}

int BridgeQueue::pendingCount() const {
    return static_cast<int>(m_waiting.size()) + (m_running ? 1 : 0);
}

quint64 BridgeQueue::enqueue(std::function<SendResult(WordBridge&)> work, QObject* context,
                             Callback done) {
    Call call;
    call.id = ++m_lastId;
    call.work = std::move(work);
    call.hasContext = context != nullptr;
    call.context = context;
    call.done = std::move(done);
    const quint64 id = call.id;
    if (m_workerStuck) {
        deliverLater(std::move(call),
                     SendResult::unreachable(QStringLiteral(
                         "The word processor stopped answering; the request was not sent.")));
        return id;
    }
    m_waiting.push_back(std::move(call));
    startNext();
    return id;
}

void BridgeQueue::startNext() {
    if (m_running || m_waiting.empty())
        return;
    m_running = std::move(m_waiting.front());
    m_waiting.pop_front();
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, bridge = m_bridge.get(), id = m_running->id, work = m_running->work] {
            SendResult result;
            try {
                result = work(*bridge);
            } catch (const std::exception& e) {
                // Bridges catch everything themselves; this keeps the event loop safe.
                result = SendResult::failed(QString::fromLocal8Bit(e.what()));
            } catch (...) {
                result = SendResult::failed(QStringLiteral("Unknown error"));
            }
            emit worker->ran(id, result);
        },
        Qt::QueuedConnection);
    m_deadlineTimer->start(m_deadline);
}

void BridgeQueue::onRan(quint64 id, const SendResult& result) {
    if (!m_running || m_running->id != id)
        return;
    m_deadlineTimer->stop();
    Call call = std::move(*m_running);
    m_running.reset();
    m_workerStuck = false;
    if (std::exchange(m_runningAbandoned, false))
        qCInfo(lcBridge) << "call" << id << "came back after its deadline:" << result.detail;
    else
        deliver(call, result);
    startNext();
}

void BridgeQueue::onDeadline() {
    if (!m_running)
        return;
    if (!m_runningAbandoned) {
        m_runningAbandoned = true;
        qCWarning(lcBridge) << "call" << m_running->id << "got no answer within"
                            << m_deadline.count() << "ms; closing the connection";
        // A UNO call cannot be cancelled: closing its connection makes it
        // return, and whatever already reached the office may still be done.
        m_bridge->dropConnection();
        // Time for the cut-off call to come back before the worker counts as stuck.
        m_deadlineTimer->start(m_deadline);
        deliver(*m_running,
                SendResult::timedOut(QStringLiteral("The word processor did not answer within %1 "
                                                    "s; the text may still arrive.")
                                         .arg(seconds(m_deadline))));
        return;
    }
    qCWarning(lcBridge) << "call" << m_running->id
                        << "does not return even with its connection closed";
    m_workerStuck = true;
    m_bridge->dropConnection();
    std::deque<Call> waiting;
    waiting.swap(m_waiting);
    for (Call& call : waiting)
        deliver(call, SendResult::unreachable(QStringLiteral(
                          "The word processor stopped answering; the request was not sent.")));
}

void BridgeQueue::deliver(Call& call, const SendResult& result) {
    Callback done = std::exchange(call.done, Callback());
    emit finished(call.id, result);
    if (done && (!call.hasContext || call.context))
        done(result);
}

void BridgeQueue::deliverLater(Call call, const SendResult& result) {
    QMetaObject::invokeMethod(
        this, [this, call = std::move(call), result]() mutable { deliver(call, result); },
        Qt::QueuedConnection);
}

#include "bridgequeue.moc"
