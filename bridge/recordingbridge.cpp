// RecordingBridge: records calls and mimics the word processor's selection.
#include "bridge/recordingbridge.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>

namespace {

const char* modeName(InsertMode mode) {
    return mode == InsertMode::Selected ? "selected" : "after";
}

void putOnClipboard(const QString& text) {
    // qGuiApp is null in a test without a QGuiApplication, which has no clipboard.
    if (!qGuiApp)
        return;
    // The clipboard belongs to the GUI thread. Posted from elsewhere, the text
    // is there before a result posted afterwards reaches that thread.
    if (QThread::currentThread() == qGuiApp->thread())
        QGuiApplication::clipboard()->setText(text);
    else
        QMetaObject::invokeMethod(
            qGuiApp, [text] { QGuiApplication::clipboard()->setText(text); }, Qt::QueuedConnection);
}

SendResult droppedResult() {
    return SendResult::failed(QStringLiteral("The connection was closed during the call."));
}

} // namespace

QStringList RecordingBridge::calls() const {
    const QMutexLocker lock(&m_mutex);
    return m_calls;
}

void RecordingBridge::clearCalls() {
    const QMutexLocker lock(&m_mutex);
    m_calls.clear();
    m_inserted.clear();
}

void RecordingBridge::setAvailable(bool available) {
    const QMutexLocker lock(&m_mutex);
    m_available = available;
}

bool RecordingBridge::isAvailable() const {
    const QMutexLocker lock(&m_mutex);
    return m_available;
}

void RecordingBridge::setSelection(const QString& text) {
    const QMutexLocker lock(&m_mutex);
    m_selection = text;
}

QString RecordingBridge::selection() const {
    const QMutexLocker lock(&m_mutex);
    return m_selection;
}

void RecordingBridge::setSelectionIsText(bool isText) {
    const QMutexLocker lock(&m_mutex);
    m_selectionIsText = isText;
}

QStringList RecordingBridge::readings() const {
    const QMutexLocker lock(&m_mutex);
    return m_readings;
}

QString RecordingBridge::font() const {
    const QMutexLocker lock(&m_mutex);
    return m_font;
}

QString RecordingBridge::insertedText() const {
    const QMutexLocker lock(&m_mutex);
    return m_inserted;
}

void RecordingBridge::setDelay(std::chrono::milliseconds delay) {
    const QMutexLocker lock(&m_mutex);
    m_delay = delay;
}

void RecordingBridge::setHanging(bool hanging) {
    const QMutexLocker lock(&m_mutex);
    m_hanging = hanging;
    m_wake.wakeAll();
}

int RecordingBridge::waitingCalls() const {
    const QMutexLocker lock(&m_mutex);
    return m_waiting;
}

void RecordingBridge::setIgnoresDrop(bool ignores) {
    const QMutexLocker lock(&m_mutex);
    m_ignoresDrop = ignores;
}

int RecordingBridge::dropCount() const {
    const QMutexLocker lock(&m_mutex);
    return m_drops;
}

QThread* RecordingBridge::lastCallThread() const {
    const QMutexLocker lock(&m_mutex);
    return m_lastThread;
}

void RecordingBridge::dropConnection() {
    const QMutexLocker lock(&m_mutex);
    ++m_drops;
    m_wake.wakeAll();
}

bool RecordingBridge::waitToAnswer(QMutexLocker<QMutex>& lock) {
    m_lastThread = QThread::currentThread();
    const int drops = m_drops;
    const QDeadlineTimer delay(m_delay);
    ++m_waiting;
    const auto cutOff = [&] { return !m_ignoresDrop && m_drops != drops; };
    while (!cutOff() && !delay.hasExpired())
        m_wake.wait(lock.mutex(), delay);
    while (!cutOff() && m_hanging)
        m_wake.wait(lock.mutex());
    --m_waiting;
    return !cutOff();
}

SendResult RecordingBridge::record(const QString& call, const SendResult& result) {
    m_calls.append(result.ok() ? call : QStringLiteral("failed:") + call);
    return result;
}

SendResult RecordingBridge::insert(const QString& text, const QString& font, InsertMode mode) {
    QMutexLocker lock(&m_mutex);
    const QString call =
        QStringLiteral("insert[%1,%2]:%3").arg(font, QLatin1String(modeName(mode)), text);
    if (!waitToAnswer(lock))
        return record(call, droppedResult());
    if (!m_available)
        return record(call, SendResult::unreachable(QStringLiteral("No word processor.")));
    if (text.isEmpty())
        return record(call, SendResult::failed(QStringLiteral("Nothing to insert.")));
    m_inserted += text;
    if (!font.trimmed().isEmpty())
        m_font = font.trimmed();
    m_selection = mode == InsertMode::Selected ? text : QString();
    return record(call, SendResult::done());
}

SendResult RecordingBridge::copySelection() {
    QMutexLocker lock(&m_mutex);
    const QString call = QStringLiteral("copySelection");
    if (!waitToAnswer(lock))
        return record(call, droppedResult());
    if (!m_available)
        return record(call, SendResult::unreachable(QStringLiteral("No word processor.")));
    if (m_selection.isEmpty())
        return record(call, SendResult::failed(QStringLiteral("Nothing is selected.")));
    putOnClipboard(m_selection);
    return record(call, SendResult::done());
}

SendResult RecordingBridge::checkSelection(const QString& taken) const {
    if (!m_available)
        return SendResult::unreachable(QStringLiteral("No word processor."));
    if (!m_selectionIsText)
        return SendResult::refused(SelectionIssue::NotText,
                                   QStringLiteral("The selection is not text."));
    if (m_selection.isEmpty())
        return SendResult::refused(SelectionIssue::Empty, QStringLiteral("Nothing is selected."));
    if (m_selection != taken)
        return SendResult::refused(SelectionIssue::Changed,
                                   QStringLiteral("The selection has changed."));
    return SendResult::done();
}

SendResult RecordingBridge::readSelection() {
    QMutexLocker lock(&m_mutex);
    const QString call = QStringLiteral("readSelection");
    if (!waitToAnswer(lock))
        return record(call, droppedResult());
    const SendResult checked = checkSelection(m_selection);
    if (!checked.ok())
        return record(call, checked);
    return record(call, SendResult::read(m_selection));
}

SendResult RecordingBridge::replaceSelection(const QString& taken, const QString& replacement,
                                             const QString& font) {
    QMutexLocker lock(&m_mutex);
    const QString call = QStringLiteral("replaceSelection[%1]:%2").arg(font, replacement);
    if (!waitToAnswer(lock))
        return record(call, droppedResult());
    const SendResult checked = checkSelection(taken);
    if (!checked.ok())
        return record(call, checked);
    if (replacement.count(selectionParagraphBreak) != taken.count(selectionParagraphBreak))
        return record(call, SendResult::failed(QStringLiteral(
                                "The replacement does not have the selection's paragraphs.")));
    m_selection = replacement;
    m_inserted += replacement;
    if (!font.trimmed().isEmpty())
        m_font = font.trimmed();
    return record(call, SendResult::done());
}

SendResult RecordingBridge::setReadings(const QString& taken, const QStringList& readings) {
    QMutexLocker lock(&m_mutex);
    const QString call = QStringLiteral("setReadings:") + readings.join(QLatin1Char('|'));
    if (!waitToAnswer(lock))
        return record(call, droppedResult());
    const SendResult checked = checkSelection(taken);
    if (!checked.ok())
        return record(call, checked);
    if (readings.size() != taken.toUcs4().size())
        return record(call, SendResult::failed(QStringLiteral(
                                "The readings do not match the selection's characters.")));
    m_readings = readings;
    return record(call, SendResult::done());
}
