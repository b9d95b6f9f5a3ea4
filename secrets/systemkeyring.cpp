// SystemKeyring: QtKeychain's jobs, each run to its end or its time limit.
#include "secrets/systemkeyring.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace secrets {

namespace {
Q_LOGGING_CATEGORY(lcKeyring, "pelinart.secrets.keyring", QtInfoMsg)

// Runs a job and waits for it in a local event loop, at most `timeout`. The
// job deletes itself once finished, also when it finishes after the wait.
template <typename Read>
KeyringResult run(QKeychain::Job* job, std::chrono::milliseconds timeout, Read readResult) {
    if (!QCoreApplication::instance()) {
        delete job;
        return KeyringResult::unavailable(QStringLiteral("The keyring cannot be reached here."));
    }
    // Never the plain-text fallback of QtKeychain: a password is kept in the
    // keyring or nowhere.
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    QEventLoop loop;
    KeyringResult result = KeyringResult::unavailable(
        QStringLiteral("The keyring did not answer in time (is it locked?)."));
    // The loop is the context: a job that ends after the wait finds no one listening.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* finished) {
        switch (finished->error()) {
        case QKeychain::NoError:
            result = KeyringResult::done(readResult(finished));
            break;
        case QKeychain::EntryNotFound:
            result = KeyringResult::noEntry();
            break;
        case QKeychain::AccessDeniedByUser:
        case QKeychain::AccessDenied:
            result = KeyringResult::unavailable(QStringLiteral("The keyring refused access."));
            break;
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
            result = KeyringResult::unavailable(QStringLiteral("There is no keyring."));
            break;
        default:
            result = KeyringResult::unavailable(
                QStringLiteral("The keyring failed: %1").arg(finished->errorString()));
            break;
        }
        loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    job->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (result.status == KeyringResult::Status::Unavailable)
        qCDebug(lcKeyring).noquote() << result.problem;
    return result;
}

} // namespace

SystemKeyring::SystemKeyring(std::chrono::milliseconds timeout, QString service)
    : timeout_(timeout), service_(std::move(service)) {}

KeyringResult SystemKeyring::read(const QString& key) {
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(key);
    return run(job, timeout_, [](QKeychain::Job* done) {
        return static_cast<QKeychain::ReadPasswordJob*>(done)->binaryData();
    });
}

KeyringResult SystemKeyring::write(const QString& key, const QByteArray& password) {
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(key);
    job->setBinaryData(password);
    return run(job, timeout_, [](QKeychain::Job*) { return QByteArray(); });
}

KeyringResult SystemKeyring::remove(const QString& key) {
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(key);
    KeyringResult result = run(job, timeout_, [](QKeychain::Job*) { return QByteArray(); });
    if (result.status == KeyringResult::Status::NoEntry)
        return KeyringResult::done();
    return result;
}

} // namespace secrets
