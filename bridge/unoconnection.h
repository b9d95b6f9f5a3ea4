// UnoConnection: a UNO connection from this process to a running office,
// made on demand and made again after the office went away.
//
// All UnoConnection objects of a process with the same description share one
// UNO bridge: UNO merges the proxies of a remote object across bridges, and a
// bridge left without proxies of its own closes itself, so a second bridge to
// the same office would keep breaking.
//
// One thread makes the calls on a connection; drop() and isConnected() may
// come from any other thread.
//
// Internal to the bridge (and the office test fixture): this is the only
// header that exposes UNO types, so it is never included by officebridge.h.
#pragma once

#include <QMutex>
#include <QString>
#include <atomic>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <memory>
#include <rtl/ustring.hxx>

class UnoLink;

class UnoConnection {
public:
    // description: a UNO connection string such as "pipe,name=pelinart" or
    // "socket,host=127.0.0.1,port=2002" (without ";urp;...").
    explicit UnoConnection(QString description);
    ~UnoConnection();
    UnoConnection(const UnoConnection&) = delete;
    UnoConnection& operator=(const UnoConnection&) = delete;

    QString description() const { return m_description; }

    // Connects when there is no live connection. Returns false, without
    // throwing, when no office answers; the next call tries again.
    bool ensureConnected();
    // True while a connection is held and the office has not dropped it.
    bool isConnected() const;
    // Lets go of the connection; the bridge closes once no UnoConnection of
    // this process holds it.
    void disconnect();
    // Closes the connection now, also one still being opened, for every
    // holder in this process: a call waiting for the office on another
    // thread gets an exception at once. Any thread. The next ensureConnected()
    // connects anew; a new bridge to the office works only once the closed
    // one is gone, so every holder must let go of it and of its proxies
    // (ensureConnected() does so first).
    void drop();
    // How many times drop() was called: a call that finds the count changed
    // was cut off on purpose, and should not try again.
    quint64 dropCount() const { return m_drops.load(); }

    // Valid after ensureConnected() returned true.
    css::uno::Reference<css::uno::XComponentContext> remoteContext() const;
    css::uno::Reference<css::frame::XDesktop2> desktop() const;

    // The UNO runtime of this process, started on first use; null when the
    // office libraries or their type libraries cannot be loaded.
    static css::uno::Reference<css::uno::XComponentContext> localContext();

    static rtl::OUString toOUString(const QString& text);
    static QString toQString(const rtl::OUString& text);
    static rtl::OUString ascii(const char* text) { return rtl::OUString::createFromAscii(text); }

private:
    QString m_description;
    mutable QMutex m_mutex; // guards the two links
    std::shared_ptr<UnoLink> m_link;
    // The link being opened by ensureConnected(), so that drop() reaches it.
    std::shared_ptr<UnoLink> m_opening;
    std::atomic<quint64> m_drops{0};
};
