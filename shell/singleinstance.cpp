/*
 * Keeps one running copy per user by having each start first try, as a client, to reach a copy
 * already listening on the local socket name_, and only otherwise become the listener itself.
 * start() runs askRunning(), then sets up the server, then, if listening fails, runs askRunning()
 * again. The protocol is one line each way: "show\n" or "run <command>\n" in, "shown\n" back.
 * answer() turns each request line into a showRequested or commandRequested signal.
 */
#include "shell/singleinstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstance, "pelinart.instance", QtInfoMsg)

namespace {

constexpr char showRequest[] = "show\n";
// Followed by the command's name and a line end.
constexpr char runRequest[] = "run ";
constexpr char shownAnswer[] = "shown\n";
constexpr int connectMs = 1000;
constexpr int answerMs = 2000;

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), name_(name) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName() {
    const QByteArray settings =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toUtf8();
    const QByteArray hash =
        QCryptographicHash::hash(settings, QCryptographicHash::Sha1).toHex().left(12);
    // The user id and the first 12 hex digits of the SHA-1 of the settings path, so different
    // users or different settings folders get different sockets.
    return QStringLiteral("pelinart-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

SingleInstance::Role SingleInstance::start(const QString& command) {
    if (askRunning(command))
        return Role::Second;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!server_->listen(name_)) {
        // Started at the same moment as another copy, which listens now.
        if (askRunning(command))
            return Role::Second;
        qCWarning(lcInstance) << "cannot wait for other starts on" << name_ << ":"
                              << server_->errorString();
        return Role::Alone;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::answer);
    qCInfo(lcInstance).noquote() << "waiting for other starts on" << name_;
    return Role::First;
}

bool SingleInstance::askRunning(const QString& command) {
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(name_);
    // Nothing listens: the caller goes on to listen itself.
    if (!socket.waitForConnected(connectMs))
        return false;
    if (command.isEmpty())
        socket.write(showRequest);
    else
        socket.write(runRequest + command.toUtf8() + '\n');
    socket.waitForBytesWritten(answerMs);
    // A copy that listens is running, even when it is too busy to answer.
    if (!socket.waitForReadyRead(answerMs) || !socket.readAll().startsWith("shown"))
        qCWarning(lcInstance) << "the running copy did not answer";
    else
        qCInfo(lcInstance) << "the running copy came forward";
    // True once connected, whatever the reply, so a busy copy still makes this start the second
    // one.
    return true;
}

void SingleInstance::answer() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Each connection lives until the other side disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A partial line waits for the next readyRead, so readLine never sees an unfinished
            // request.
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine();
            if (request == showRequest) {
                qCInfo(lcInstance) << "another start asked for the board";
                emit showRequested();
            } else if (request.startsWith(runRequest) && request.endsWith('\n')) {
                // For "run convert\n", mid(4) gives "convert\n" and chopped(1) gives "convert".
                const QString command =
                    QString::fromUtf8(request.mid(int(qstrlen(runRequest))).chopped(1));
                qCInfo(lcInstance).noquote() << "another start asked to run" << command;
                emit commandRequested(command);
            } else {
                // An unknown line gets no answer, so the asking side logs that the running copy
                // did not answer.
                return;
            }
            socket->write(shownAnswer);
            socket->flush();
        });
    }
}
