// UnoConnection: connects to the office with the URP protocol over a pipe or
// socket, shares the bridge within the process, and learns from the bridge
// when the office has gone away.
#include "bridge/unoconnection.h"

#include "bridge/bridgelog.h"

#include <QHash>
#include <QMutex>
#include <atomic>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XEventListener.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/implbase1.hxx>
#include <csignal>
#include <functional>
#include <rtl/ref.hxx>

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// Told by the UNO bridge when it is disposed: the office quit or crashed, or
// the pipe broke. Called on the bridge's reader thread, hence the atomic.
class BridgeWatch : public cppu::WeakImplHelper1<css::lang::XEventListener> {
public:
    bool broken() const { return m_broken.load(); }
    void SAL_CALL disposing(const css::lang::EventObject&) override { m_broken.store(true); }

private:
    std::atomic<bool> m_broken{false};
};

// Writing to an office that has just closed its end of the pipe raises
// SIGPIPE, which by default ends the program; ignored, the write fails and the
// call reports it. A handler the program installed itself stays.
void ignoreBrokenPipes() {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        std::signal(SIGPIPE, SIG_IGN);
}

Reference<css::uno::XComponentContext> bootstrapLocalContext() {
    ignoreBrokenPipes();
    // The runtime finds the office's type libraries through URE_BOOTSTRAP;
    // without it the remote desktop cannot be described and creating it
    // crashes. A value set by the user wins.
    if (qEnvironmentVariableIsEmpty("URE_BOOTSTRAP")) {
        qputenv("URE_BOOTSTRAP",
                "vnd.sun.star.pathname:" PELINART_LIBREOFFICE_PROGRAM_DIR "/fundamentalrc");
    }
    try {
        return cppu::defaultBootstrap_InitialComponentContext();
    } catch (const cppu::BootstrapException& e) {
        qCWarning(lcBridge) << "cannot start the UNO runtime:"
                            << UnoConnection::toQString(e.getMessage());
    } catch (const css::uno::Exception& e) {
        qCWarning(lcBridge) << "cannot start the UNO runtime:"
                            << UnoConnection::toQString(e.Message);
    }
    return {};
}

void disposeQuietly(const Reference<css::bridge::XBridge>& bridge) {
    try {
        const Reference<css::lang::XComponent> component(bridge, UNO_QUERY);
        if (component.is())
            component->dispose();
    } catch (const css::uno::Exception&) {
        // Already gone: nothing left to close.
    }
}

} // namespace

// One bridge to one office, shared by the UnoConnection objects that use it.
// Its proxies keep the bridge open; the last holder's release closes it.
class UnoLink {
public:
    Reference<css::bridge::XBridge> bridge;
    Reference<css::uno::XComponentContext> remote;
    Reference<css::frame::XDesktop2> desktop;
    rtl::Reference<BridgeWatch> watch;

    bool broken() const { return !watch.is() || watch->broken(); }
    void dispose() {
        closedHere.store(true);
        disposeQuietly(bridge);
    }
    // dispose() was called: the link was cut off on purpose.
    std::atomic<bool> closedHere{false};

    ~UnoLink() {
        // Proxies first, so their releases still find the bridge.
        desktop.clear();
        remote.clear();
        disposeQuietly(bridge);
    }
};

namespace {

// The process's links by description. Weak: a link lives only as long as a
// connection holds it.
QMutex linksMutex;
QHash<QString, std::weak_ptr<UnoLink>>& links() {
    static auto* registry = new QHash<QString, std::weak_ptr<UnoLink>>;
    return *registry;
}

// published receives the link as soon as its bridge exists, before the first
// call that waits for the office, so that it can be closed from elsewhere.
std::shared_ptr<UnoLink>
openLink(const QString& description,
         const std::function<void(const std::shared_ptr<UnoLink>&)>& published) {
    const Reference<css::uno::XComponentContext> local = UnoConnection::localContext();
    if (!local.is())
        return {};
    auto link = std::make_shared<UnoLink>();
    try {
        const Reference<css::connection::XConnection> connection =
            css::connection::Connector::create(local)->connect(
                UnoConnection::toOUString(description));
        link->bridge = css::bridge::BridgeFactory::create(local)->createBridge(
            rtl::OUString(), UnoConnection::ascii("urp"), connection, nullptr);
        link->watch = new BridgeWatch;
        Reference<css::lang::XComponent>(link->bridge, UNO_QUERY_THROW)
            ->addEventListener(Reference<css::lang::XEventListener>(link->watch.get()));
        published(link);
        link->remote.set(
            link->bridge->getInstance(UnoConnection::ascii("StarOffice.ComponentContext")),
            UNO_QUERY_THROW);
        link->desktop = css::frame::Desktop::create(link->remote);
        qCInfo(lcBridge) << "connected to the office at" << description;
        return link;
    } catch (const css::connection::NoConnectException&) {
        // The usual case when the office is not running: stay quiet.
        qCDebug(lcBridge) << "no office answers at" << description;
    } catch (const css::uno::Exception& e) {
        if (link->closedHere.load())
            qCInfo(lcBridge) << "connecting to the office at" << description
                             << "was cut off:" << UnoConnection::toQString(e.Message);
        else
            qCWarning(lcBridge) << "cannot connect to the office at" << description << ":"
                                << UnoConnection::toQString(e.Message);
    }
    return {}; // the half-made link closes its bridge
}

} // namespace

UnoConnection::UnoConnection(QString description)
    // Accept a full accept string too ("pipe,name=x;urp;..."): the connector
    // wants only its first part.
    : m_description(description.section(QLatin1Char(';'), 0, 0).trimmed()) {}

UnoConnection::~UnoConnection() = default;

Reference<css::uno::XComponentContext> UnoConnection::localContext() {
    // Started once and deliberately never torn down: tearing the UNO runtime
    // down while static objects are destroyed at exit can crash, and starting
    // it again for every connection would cost tens of milliseconds.
    static const auto* context =
        new Reference<css::uno::XComponentContext>(bootstrapLocalContext());
    return *context;
}

bool UnoConnection::isConnected() const {
    const QMutexLocker lock(&m_mutex);
    return m_link && !m_link->broken();
}

bool UnoConnection::ensureConnected() {
    std::shared_ptr<UnoLink> gone;
    {
        const QMutexLocker lock(&m_mutex);
        if (m_link && m_link->broken()) {
            qCInfo(lcBridge) << "the office at" << m_description << "went away";
            gone.swap(m_link);
        }
        if (m_link)
            return true;
    }
    // Outside the lock, and before a new bridge is made: the last release
    // closes the old bridge for good.
    gone.reset();

    const quint64 dropsBefore = m_drops.load();
    const QMutexLocker registryLock(&linksMutex);
    std::shared_ptr<UnoLink> link = links().value(m_description).lock();
    if (!link || link->broken()) {
        link = openLink(m_description, [&](const std::shared_ptr<UnoLink>& opening) {
            const QMutexLocker lock(&m_mutex);
            m_opening = opening;
            // drop() came before there was anything to close.
            if (m_drops.load() != dropsBefore)
                opening->dispose();
        });
        {
            const QMutexLocker lock(&m_mutex);
            m_opening.reset();
        }
        if (!link)
            return false;
        links().insert(m_description, link);
    }
    const QMutexLocker lock(&m_mutex);
    if (m_drops.load() != dropsBefore)
        return false;
    m_link = link;
    return true;
}

void UnoConnection::disconnect() {
    std::shared_ptr<UnoLink> link;
    const QMutexLocker lock(&m_mutex);
    link.swap(m_link);
}

void UnoConnection::drop() {
    std::shared_ptr<UnoLink> link;
    std::shared_ptr<UnoLink> opening;
    {
        const QMutexLocker lock(&m_mutex);
        m_drops.fetch_add(1);
        link = m_link;
        opening = m_opening;
    }
    // Disposing the UNO bridge closes its pipe and wakes every thread that
    // waits for a reply on it, with an exception.
    if (link) {
        qCInfo(lcBridge) << "closing the connection to the office at" << m_description;
        link->dispose();
    }
    if (opening)
        opening->dispose();
}

Reference<css::uno::XComponentContext> UnoConnection::remoteContext() const {
    const QMutexLocker lock(&m_mutex);
    return m_link ? m_link->remote : Reference<css::uno::XComponentContext>();
}

Reference<css::frame::XDesktop2> UnoConnection::desktop() const {
    const QMutexLocker lock(&m_mutex);
    return m_link ? m_link->desktop : Reference<css::frame::XDesktop2>();
}

rtl::OUString UnoConnection::toOUString(const QString& text) {
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()),
                         static_cast<sal_Int32>(text.size()));
}

QString UnoConnection::toQString(const rtl::OUString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getStr()), text.getLength());
}
