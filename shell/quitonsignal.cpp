/*
 * Turns SIGTERM, SIGHUP and SIGINT into the Qt signal quitRequested through a socket pair: the
 * handler writes the signal number as one byte to one end, and a QSocketNotifier on the other end
 * wakes the event loop, which reads the bytes. The ends are held process-wide, so only the first
 * instance sets them up.
 */
#include "shell/quitonsignal.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSignals, "pelinart.signals", QtInfoMsg)

namespace {

// The write end for the handler; -1 when no QuitOnSignal is set up.
volatile sig_atomic_t writeEnd = -1;
int pipeEnds[2] = {-1, -1};

constexpr int handledSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Only a load and write() run here, as a handler allows; errno is restored so that the interrupted
// code does not see the write's error.
void onSignal(int signal) {
    const int saved = errno;
    const int fd = writeEnd;
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

QuitOnSignal::QuitOnSignal(QObject* parent) : QObject(parent) {
    if (writeEnd >= 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0) {
        qCWarning(lcSignals) << "cannot watch for signals to quit";
        return;
    }
    writeEnd = pipeEnds[1];
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitOnSignal::readSignal);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : handledSignals)
        ::sigaction(signal, &action, nullptr);
}

QuitOnSignal::~QuitOnSignal() {
    if (!notifier_)
        return;
    for (const int signal : handledSignals)
        std::signal(signal, SIG_DFL);
    // Cleared before the ends close, so that a late signal is not written to a closed descriptor.
    writeEnd = -1;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void QuitOnSignal::readSignal() {
    unsigned char byte = 0;
    // The ends are non-blocking, so the loop takes every queued byte and stops once the socket is
    // empty.
    while (::read(pipeEnds[0], &byte, 1) == 1) {
        qCInfo(lcSignals) << "signal" << int(byte) << "received: quitting";
        requested_ = true;
        emit quitRequested(byte);
    }
}
