// RecordingBridge: a WordBridge that only records what it was asked, for the
// tests of the windows and of the BridgeQueue. It keeps a selection like
// Writer does, so that a test can follow insert and copy without an office,
// and it can be made slow or unresponsive, to test deadlines.
//
// Thread-safe: a BridgeQueue calls it on its worker thread while the test
// reads and changes it on its own.
#pragma once

#include "bridge/wordbridge.h"

#include <QMutex>
#include <QStringList>
#include <QWaitCondition>
#include <chrono>

class QThread;

class RecordingBridge final : public WordBridge {
public:
    // Every call, in order: "insert[<font>,<mode>]:<text>" with mode "after"
    // or "selected" ("insert[HanaMinB,after]:𠊛"), "copySelection",
    // "readSelection", "replaceSelection[<font>]:<replacement>" and
    // "setReadings:<reading>|<reading>|..." (one per character). A call
    // that failed is recorded with the prefix "failed:", so a test sees both
    // what a window tried and that it noticed the failure.
    QStringList calls() const;
    void clearCalls();

    // false: behaves as if no word processor answered; every call fails
    // with Unreachable.
    void setAvailable(bool available);
    bool isAvailable() const;

    // The word processor's selection. insert() selects the inserted text in
    // Selected mode and leaves none after it; copySelection() puts it on the
    // QGuiApplication clipboard (when there is one), as the word processor's
    // Copy would.
    void setSelection(const QString& text);
    QString selection() const;
    // false: the selection is a frame or an image, which has no text to read.
    void setSelectionIsText(bool isText);
    // The readings last set above the selection's characters, one per
    // character (empty: none).
    QStringList readings() const;
    // The font last given with an insertion.
    QString font() const;
    // Everything inserted since the start (or clearCalls()), in order.
    QString insertedText() const;

    // Each call waits this long before it answers.
    void setDelay(std::chrono::milliseconds delay);
    // While true, calls wait until it is false again.
    void setHanging(bool hanging);
    // How many calls are waiting (delayed or hanging) right now.
    int waitingCalls() const;
    // dropConnection() ends every wait, and the waiting calls fail without
    // doing anything, as a real call cut off before it reached the office.
    // With this set, the waits go on regardless: a call that no closing of
    // connections can reach.
    void setIgnoresDrop(bool ignores);
    // How many times dropConnection() was called.
    int dropCount() const;
    // The thread the last call ran on.
    QThread* lastCallThread() const;

    // Like the real bridge: an empty text fails, and so does copying an empty
    // selection.
    SendResult insert(const QString& text, const QString& font,
                      InsertMode mode = InsertMode::CaretAfter) override;
    SendResult copySelection() override;
    SendResult readSelection() override;
    SendResult replaceSelection(const QString& taken, const QString& replacement,
                                const QString& font) override;
    SendResult setReadings(const QString& taken, const QStringList& readings) override;
    void dropConnection() override;

private:
    // Waits as told; false when the wait was cut off by dropConnection().
    bool waitToAnswer(QMutexLocker<QMutex>& lock);
    SendResult record(const QString& call, const SendResult& result);
    // Why the selection cannot be worked on as taken; Done when it can.
    SendResult checkSelection(const QString& taken) const;

    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    QStringList m_calls;
    QString m_selection;
    bool m_selectionIsText = true;
    QStringList m_readings;
    QString m_font;
    QString m_inserted;
    bool m_available = true;
    std::chrono::milliseconds m_delay{0};
    bool m_hanging = false;
    bool m_ignoresDrop = false;
    int m_waiting = 0;
    int m_drops = 0;
    QThread* m_lastThread = nullptr;
};
