// VirtualDisplay: Xvfb started with -displayfd, so it picks a free display
// number itself and tells it once it is ready.
#include "tests/support/virtualdisplay.h"

#include <QDeadlineTimer>
#include <csignal>
#include <sys/prctl.h>

VirtualDisplay::~VirtualDisplay() {
    stop();
}

bool VirtualDisplay::start() {
    if (isRunning())
        return true;
    m_name.clear();
    m_server.setProgram(QStringLiteral("Xvfb"));
    // -displayfd 1: the display number is written to our end of stdout.
    m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                           QStringLiteral("-screen"), QStringLiteral("0"),
                           QStringLiteral("1280x1024x24")});
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardErrorFile(QProcess::nullDevice());
    // Ends the server when the test process ends without cleaning up.
    m_server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_server.start();
    if (!m_server.waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start Xvfb: ") + m_server.errorString();
        return false;
    }
    const QDeadlineTimer deadline(20000);
    QByteArray output;
    while (!output.contains('\n')) {
        if (deadline.hasExpired() || !m_server.waitForReadyRead(deadline.remainingTime())) {
            m_error = QStringLiteral("Xvfb did not report its display");
            stop();
            return false;
        }
        output += m_server.readAllStandardOutput();
    }
    m_name = QLatin1Char(':') + QString::fromLatin1(output.trimmed());
    return true;
}

void VirtualDisplay::stop() {
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.kill();
    m_server.waitForFinished(10000);
}

bool VirtualDisplay::isRunning() const {
    return m_server.state() == QProcess::Running;
}

QString VirtualDisplay::clipboardText() const {
    QProcess xclip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_name);
    xclip.setProcessEnvironment(environment);
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                 QStringLiteral("-t"), QStringLiteral("UTF8_STRING")});
    if (!xclip.waitForFinished(10000)) {
        xclip.kill();
        xclip.waitForFinished();
        return {};
    }
    return QString::fromUtf8(xclip.readAllStandardOutput());
}
