// OfficeBridge: the WordBridge that drives a running LibreOffice Writer over
// UNO. The office must listen on the bridge's connection (OfficeLauncher
// starts it that way). UNO stays behind the private part: this header needs
// only Qt.
//
// Calls are synchronous round trips to the office (a character takes a few
// milliseconds) and are meant for one thread, the GUI thread. Bridges of one
// process with the same connection share the UNO connection.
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

    // Whether a connection is held right now. Contacts nobody.
    bool isConnected() const;
    // Connects when needed; true when the office's current document is a
    // Writer text with a cursor this bridge can work on.
    bool hasWriterDocument();

    // WordBridge. Each works on the office's current document (the one the
    // user last worked in) and its selection. When no office answers, each
    // returns false at once and the next call tries again; when the office
    // went away since the last call, the call connects anew first.
    bool insertText(const QString& text) override;
    // On a selection, sets its font right away. At a caret, Writer would apply
    // the font to the whole word around it, so the name is kept instead and
    // given to the text the next insertText() puts there.
    bool setFont(const QString& fontName) override;
    // A caret stays where it is.
    bool moveRight() override;
    // Runs the office's own Copy. An empty selection copies nothing: false.
    bool copySelection() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
