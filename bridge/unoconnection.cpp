// UnoConnection: connects to the office with the URP protocol over a pipe or
// socket, and learns from the UNO bridge when the office has gone away.
#include "bridge/unoconnection.h"

#include "bridge/bridgelog.h"

#include <atomic>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/implbase1.hxx>

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

// Told by the UNO bridge when it is disposed: the office quit or crashed, or
// the pipe broke. Called on the bridge's reader thread, hence the atomic.
class BridgeWatch : public cppu::WeakImplHelper1<css::lang::XEventListener> {
public:
    bool broken() const { return m_broken.load(); }
    void SAL_CALL disposing(const css::lang::EventObject&) override { m_broken.store(true); }

private:
    std::atomic<bool> m_broken{false};
};

namespace {

Reference<css::uno::XComponentContext> bootstrapLocalContext() {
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
        Reference<css::lang::XComponent> component(bridge, UNO_QUERY);
        if (component.is())
            component->dispose();
    } catch (const css::uno::Exception&) {
        // Already gone: nothing left to close.
    }
}

} // namespace

UnoConnection::UnoConnection(QString description)
    // Accept a full accept string too ("pipe,name=x;urp;..."): the connector
    // wants only its first part.
    : m_description(description.section(QLatin1Char(';'), 0, 0).trimmed()) {}

UnoConnection::~UnoConnection() {
    disconnect();
}

Reference<css::uno::XComponentContext> UnoConnection::localContext() {
    // Started once and deliberately never torn down: tearing the UNO runtime
    // down while static objects are destroyed at exit can crash, and starting
    // it again for every connection would cost tens of milliseconds.
    static const auto* context =
        new Reference<css::uno::XComponentContext>(bootstrapLocalContext());
    return *context;
}

bool UnoConnection::isConnected() const {
    return m_remote.is() && m_watch != nullptr && !m_watch->broken();
}

bool UnoConnection::ensureConnected() {
    if (m_remote.is() && !isConnected()) {
        qCInfo(lcBridge) << "office at" << m_description << "went away";
        disconnect();
    }
    if (m_remote.is())
        return true;

    const Reference<css::uno::XComponentContext> local = localContext();
    if (!local.is())
        return false;

    Reference<css::bridge::XBridge> bridge;
    try {
        const Reference<css::connection::XConnection> connection =
            css::connection::Connector::create(local)->connect(toOUString(m_description));
        bridge = css::bridge::BridgeFactory::create(local)->createBridge(
            rtl::OUString(), ascii("urp"), connection, nullptr);

        auto* watch = new BridgeWatch;
        const Reference<css::lang::XEventListener> watchRef(watch);
        Reference<css::lang::XComponent>(bridge, UNO_QUERY_THROW)->addEventListener(watchRef);

        const Reference<css::uno::XComponentContext> remote(
            bridge->getInstance(ascii("StarOffice.ComponentContext")), UNO_QUERY_THROW);
        const Reference<css::frame::XDesktop2> desktop = css::frame::Desktop::create(remote);

        m_bridge = bridge;
        m_watchRef = watchRef;
        m_watch = watch;
        m_remote = remote;
        m_desktop = desktop;
        qCInfo(lcBridge) << "connected to the office at" << m_description;
        return true;
    } catch (const css::connection::NoConnectException&) {
        // The usual case when the office is not running: stay quiet.
        qCDebug(lcBridge) << "no office answers at" << m_description;
    } catch (const css::uno::Exception& e) {
        qCWarning(lcBridge) << "cannot connect to the office at" << m_description << ":"
                            << toQString(e.Message);
    }
    disposeQuietly(bridge);
    return false;
}

void UnoConnection::disconnect() {
    // Proxies first, so their releases still find the bridge.
    m_desktop.clear();
    m_remote.clear();
    disposeQuietly(m_bridge);
    m_bridge.clear();
    m_watch = nullptr;
    m_watchRef.clear();
}

rtl::OUString UnoConnection::toOUString(const QString& text) {
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()),
                         static_cast<sal_Int32>(text.size()));
}

QString UnoConnection::toQString(const rtl::OUString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getStr()), text.getLength());
}
