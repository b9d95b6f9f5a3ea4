// OfficeLauncher: starts LibreOffice Writer listening on the bridge's
// connection, so that a user can have a working bridge without knowing UNO.
#pragma once

#include "bridge/officebridge.h"

#include <QString>
#include <QStringList>

class OfficeLauncher {
public:
    // connection: as for OfficeBridge. program: the office's start command,
    // looked up in PATH when it has no slash.
    explicit OfficeLauncher(QString connection = OfficeBridge::defaultConnection(),
                            QString program = QStringLiteral("soffice"));

    QString connection() const { return m_connection; }
    QString program() const { return m_program; }
    // What the office is started with: a Writer document, no recovery
    // dialog, and listening for this program on the connection.
    QStringList arguments() const;

    // Starts the office detached from this program (it keeps running when
    // this program quits). Returns whether it could be started; pid, when
    // given, receives the id of the started process. No shell is involved.
    bool start(qint64* pid = nullptr) const;

private:
    QString m_connection;
    QString m_program;
};
