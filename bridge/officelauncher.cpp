// OfficeLauncher: starts Writer with an --accept argument for the bridge.
#include "bridge/officelauncher.h"

#include "bridge/bridgelog.h"

#include <QProcess>

OfficeLauncher::OfficeLauncher(QString connection, QString program)
    : m_connection(std::move(connection)), m_program(std::move(program)) {}

QStringList OfficeLauncher::arguments() const {
    // The connection goes in as one argument: it holds ';' and ',' that a
    // shell would have to quote, and no shell is used.
    const QString connector = m_connection.section(QLatin1Char(';'), 0, 0).trimmed();
    return {QStringLiteral("--writer"), QStringLiteral("--norestore"),
            QStringLiteral("--accept=%1;urp;StarOffice.ComponentContext").arg(connector)};
}

bool OfficeLauncher::start(qint64* pid) const {
    QProcess process;
    process.setProgram(m_program);
    process.setArguments(arguments());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached(pid)) {
        qCWarning(lcBridge) << "cannot start" << m_program << ":" << process.errorString();
        return false;
    }
    qCInfo(lcBridge) << "started" << m_program << "listening on" << m_connection;
    return true;
}
