// OfficeBridge: the WordBridge that drives a running LibreOffice Writer over
// UNO. The office must listen on the bridge's connection (OfficeLauncher
// starts it that way). UNO stays behind the private part: this header needs
// only Qt.
//
// Calls are synchronous round trips to the office (a character takes a few
// milliseconds, a busy or frozen office any time at all), so the program
// makes them through a BridgeQueue on a thread of their own. One thread at a
// time makes calls; dropConnection() and isConnected() may come from any
// thread. Bridges of one process with the same connection share the UNO
// connection.
#pragma once

#include "bridge/wordbridge.h"

#include <memory>

class OfficeBridge final : public WordBridge {
public:
    // connection: a UNO connection string, "pipe,name=<name>" or
    // "socket,host=<host>,port=<port>". Nothing is contacted until the first
    // operation.
    explicit OfficeBridge(const QString& connection = defaultConnection());
    ~OfficeBridge() override;
    OfficeBridge(const OfficeBridge&) = delete;
    OfficeBridge& operator=(const OfficeBridge&) = delete;

    // $PELINART_OFFICE when set, else a pipe private to this user:
    // "pipe,name=pelinart-<username>".
    static QString defaultConnection();
    QString connection() const;

    // Whether a connection is held right now. Contacts nobody. Any thread.
    bool isConnected() const;
    // Connects when needed; true when the office's current document is a
    // Writer text with a cursor this bridge can work on.
    bool hasWriterDocument();

    // WordBridge. Each works on the office's current document (the one the
    // user last worked in) and its selection. When no office answers, each
    // returns Unreachable at once and the next call tries again; when the
    // office went away since the last call, the call connects anew first.
    //
    // insert() is one undo context in the document: the text, its Western,
    // Asian and Complex fonts and the new caret are one Undo. The font is
    // set on the inserted text only, never at a bare caret, where Writer
    // would give it to the whole word around.
    SendResult insert(const QString& text, const QString& font,
                      InsertMode mode = InsertMode::CaretAfter) override;
    // Runs the office's own Copy.
    SendResult copySelection() override;
    // Each of the selection's paragraphs is a text cursor of its own, cut to
    // the selection; the text is compared again just before a change. After
    // a replacement the caret stands after the new text.
    SendResult readSelection() override;
    SendResult replaceSelection(const QString& taken, const QString& replacement,
                                const QString& font) override;
    SendResult setReadings(const QString& taken, const QStringList& readings) override;
    // A call cut off this way fails; when it was inside its undo context, the
    // next call closes that context, which the office may have opened late.
    void dropConnection() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
