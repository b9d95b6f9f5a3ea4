// OfficeFixture: starts soffice under a small guard shell in a process group
// of its own, so that stopping it, or the test process dying, ends the whole
// office (oosplash, soffice.bin and whatever they started).
#include "tests/support/officefixture.h"

#include "bridge/unoconnection.h"
#include "tests/support/processgroup.h"
#include "tests/support/virtualdisplay.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/datatransfer/XTransferable.hpp>
#include <com/sun/star/datatransfer/clipboard/SystemClipboard.hpp>
#include <com/sun/star/document/XUndoManagerSupplier.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTableCursor.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <exception>
#include <unistd.h>

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// Runs "$@" (the office) and ends the whole process group, itself included,
// when the office has gone or when the test process ($1) has: a test that
// crashes or is killed by a timeout leaves no office behind.
const char* const guardScript = R"(parent=$1; shift
"$@" &
office=$!
( while kill -0 "$parent" 2>/dev/null; do sleep 0.5; done; kill -KILL -$$ ) &
wait "$office"
kill -KILL -$$
)";

// A fresh profile would show first-start hints on a visible office.
const char* const profileSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Setup/Product"><prop oor:name="LastTimeDonateShown" oor:op="fuse"><value>9999999999</value></prop></item>
<item oor:path="/org.openoffice.Setup/Product"><prop oor:name="LastTimeGetInvolvedShown" oor:op="fuse"><value>9999999999</value></prop></item>
</oor:items>
)";

std::atomic<int> fixtureCount{0};

} // namespace

struct OfficeFixture::Private {
    Private(Screen s, const QString& pipe)
        : screen(s), pipeName(pipe), connection(QStringLiteral("pipe,name=") + pipe) {}

    template <typename Step> bool uno(const char* what, Step&& step);
    Reference<css::text::XTextDocument> currentDocument();
    Reference<css::text::XTextViewCursor> viewCursor();
    Reference<css::text::XText> text();
    void closeDocument();
    void removePipeFile();

    Screen screen;
    QString pipeName;
    QTemporaryDir folder;
    VirtualDisplay display;
    QProcess guard;
    QString profileUrl;
    qint64 groupId = 0;
    int startCount = 0;
    UnoConnection connection;
    Reference<css::text::XTextDocument> document;
    QString error;
};

// Runs a UNO step against the office, turning any exception into lastError().
template <typename Step> bool OfficeFixture::Private::uno(const char* what, Step&& step) {
    if (!connection.ensureConnected()) {
        error = QStringLiteral("%1: no office answers").arg(QLatin1String(what));
        return false;
    }
    try {
        step();
        return true;
    } catch (const css::uno::Exception& e) {
        error =
            QStringLiteral("%1: %2").arg(QLatin1String(what), UnoConnection::toQString(e.Message));
    } catch (const std::exception& e) {
        error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(e.what()));
    }
    return false;
}

Reference<css::text::XTextDocument> OfficeFixture::Private::currentDocument() {
    // After releaseConnection() the document's proxy is gone with the old
    // connection: find it again as the office's current document.
    if (!document.is())
        document.set(connection.desktop()->getCurrentComponent(), UNO_QUERY_THROW);
    return document;
}

Reference<css::text::XTextViewCursor> OfficeFixture::Private::viewCursor() {
    const Reference<css::frame::XModel> model(currentDocument(), UNO_QUERY_THROW);
    const Reference<css::text::XTextViewCursorSupplier> supplier(model->getCurrentController(),
                                                                 UNO_QUERY_THROW);
    return supplier->getViewCursor();
}

Reference<css::text::XText> OfficeFixture::Private::text() {
    return currentDocument()->getText();
}

void OfficeFixture::Private::closeDocument() {
    const Reference<css::util::XCloseable> closeable(document, UNO_QUERY);
    document.clear();
    try {
        if (closeable.is())
            closeable->close(true);
    } catch (const css::uno::Exception&) {
        // Gone with an office that was stopped, or vetoed: nothing to close.
    }
}

void OfficeFixture::Private::removePipeFile() {
    OfficeFixture::removePipeFiles(pipeName, profileUrl);
}

void OfficeFixture::removePipeFiles(const QString& pipeName, const QString& profileUrl) {
    // The office makes its pipes' socket files in /tmp (or /var/tmp), and a
    // killed office leaves them behind: the one it listens on, named after
    // the connection, and the one through which a second start of the same
    // profile finds it, named after the MD5 of the profile's URL in UTF-16,
    // each byte in hex without leading zeros.
    QStringList names;
    if (!pipeName.isEmpty())
        names << pipeName;
    if (!profileUrl.isEmpty()) {
        const QByteArray digest =
            QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(profileUrl.utf16()),
                                                profileUrl.size() * qsizetype(sizeof(char16_t))),
                                     QCryptographicHash::Md5);
        QString hex;
        for (const char byte : digest)
            hex += QString::number(static_cast<unsigned char>(byte), 16);
        names << QStringLiteral("SingleOfficeIPC_") + hex;
    }
    for (const QString& name : names)
        for (const char* folderName : {"/tmp", "/var/tmp"})
            QFile::remove(QStringLiteral("%1/OSL_PIPE_%2_%3")
                              .arg(QLatin1String(folderName))
                              .arg(getuid())
                              .arg(name));
}

OfficeFixture::OfficeFixture(Screen screen)
    : d(std::make_unique<Private>(
          screen,
          QStringLiteral("pelinart-test-%1-%2").arg(getpid()).arg(fixtureCount.fetch_add(1)))) {}

OfficeFixture::~OfficeFixture() {
    stop();
    d->display.stop();
}

QString OfficeFixture::connection() const {
    return d->connection.description();
}

QString OfficeFixture::displayName() const {
    return d->display.name();
}

QString OfficeFixture::lastError() const {
    return d->error;
}

void OfficeFixture::releaseConnection() {
    d->document.clear();
    d->connection.disconnect();
}

bool OfficeFixture::isRunning() const {
    return d->guard.state() != QProcess::NotRunning;
}

bool OfficeFixture::start() {
    if (isRunning())
        return true;
    if (!d->folder.isValid()) {
        d->error = QStringLiteral("no temporary folder: ") + d->folder.errorString();
        return false;
    }
    if (d->screen == Screen::VirtualDisplay && !d->display.isRunning() && !d->display.start()) {
        d->error = d->display.lastError();
        return false;
    }

    // A fresh profile for every start: one left by a killed office is locked.
    ++d->startCount;
    const QString profile = d->folder.filePath(QStringLiteral("profile-%1").arg(d->startCount));
    d->removePipeFile(); // a stale one of ours would be in the new office's way
    d->profileUrl = QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded);
    const QString officeTemp = d->folder.filePath(QStringLiteral("tmp-%1").arg(d->startCount));
    QDir().mkpath(profile + QStringLiteral("/user"));
    QDir().mkpath(officeTemp);
    QFile settings(profile + QStringLiteral("/user/registrymodifications.xcu"));
    if (!settings.open(QIODevice::WriteOnly) || settings.write(profileSettings) < 0) {
        d->error = QStringLiteral("cannot write the office profile: ") + settings.errorString();
        return false;
    }
    settings.close();

    QStringList officeArguments;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), officeTemp);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (d->screen == Screen::Headless) {
        officeArguments << QStringLiteral("--headless") << QStringLiteral("--invisible");
        environment.remove(QStringLiteral("DISPLAY"));
    } else {
        environment.insert(QStringLiteral("DISPLAY"), d->display.name());
        // The plain X11 look: needs nothing from a desktop session.
        environment.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), QStringLiteral("gen"));
    }
    officeArguments << QStringLiteral("--norestore") << QStringLiteral("--nologo")
                    << QStringLiteral("--nodefault") << QStringLiteral("--nolockcheck")
                    << QStringLiteral("-env:UserInstallation=") + d->profileUrl
                    << QStringLiteral("--accept=%1;urp;StarOffice.ComponentContext")
                           .arg(d->connection.description());

    d->guard.setProgram(QStringLiteral("/bin/sh"));
    d->guard.setArguments(QStringList{QStringLiteral("-c"), QLatin1String(guardScript),
                                      QStringLiteral("pelinart-office-guard"),
                                      QString::number(getpid()), QStringLiteral("soffice")} +
                          officeArguments);
    d->guard.setProcessEnvironment(environment);
    d->guard.setStandardInputFile(QProcess::nullDevice());
    d->guard.setStandardOutputFile(QProcess::nullDevice());
    d->guard.setStandardErrorFile(QProcess::nullDevice());
    // Its own session and process group, which stop() ends as a whole.
    d->guard.setChildProcessModifier([] { setsid(); });
    d->guard.start();
    if (!d->guard.waitForStarted(10000)) {
        d->error = QStringLiteral("cannot start the office: ") + d->guard.errorString();
        return false;
    }
    d->groupId = d->guard.processId();

    // A first start with a fresh profile restarts soffice.bin once, which may
    // drop a connection made too early: ask until a call goes through.
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (!isRunning()) {
            d->error = QStringLiteral("the office exited while starting");
            return false;
        }
        if (d->connection.ensureConnected()) {
            try {
                d->connection.desktop()->getComponents();
                return true;
            } catch (const css::uno::Exception&) {
                d->connection.disconnect();
            }
        }
        QThread::msleep(100);
    }
    d->error = QStringLiteral("the office did not answer within 60 s");
    stop();
    return false;
}

void OfficeFixture::stop() {
    d->document.clear();
    d->connection.disconnect();
    if (isRunning()) {
        // setsid() made the guard shell the leader: its id is the group's.
        if (ProcessGroup::groupOf(d->guard.processId()) == d->groupId)
            ProcessGroup::kill(d->groupId);
        else
            d->guard.kill();
        d->guard.waitForFinished(10000);
    } else if (d->groupId > 0) {
        // The guard is gone; make sure nothing it started lingers.
        ProcessGroup::kill(d->groupId);
    }
    d->groupId = 0;
    d->removePipeFile();
}

bool OfficeFixture::openDocument(const QString& text, int caretPosition) {
    const Reference<css::text::XTextDocument> previous = d->document;
    const bool opened = d->uno("openDocument", [&] {
        const Reference<css::frame::XComponentLoader> loader(d->connection.desktop(),
                                                             UNO_QUERY_THROW);
        const Reference<css::text::XTextDocument> document(
            loader->loadComponentFromURL(UnoConnection::ascii("private:factory/swriter"),
                                         UnoConnection::ascii("_blank"), 0,
                                         css::uno::Sequence<css::beans::PropertyValue>()),
            UNO_QUERY_THROW);
        document->getText()->setString(UnoConnection::toOUString(text));
        d->document = document;
        // Where no window manager hands out focus, the desktop learns from
        // activate() which document is current.
        const Reference<css::frame::XModel> model(document, UNO_QUERY_THROW);
        model->getCurrentController()->getFrame()->activate();
        const Reference<css::text::XTextViewCursor> cursor = d->viewCursor();
        cursor->gotoStart(false);
        cursor->goRight(static_cast<sal_Int16>(caretPosition), false);
    });
    // Closed only now: closing the last document would open the Start Center.
    if (previous.is()) {
        const Reference<css::text::XTextDocument> opening = d->document;
        d->document = previous;
        d->closeDocument();
        d->document = opening;
    }
    if (!opened)
        return false;
    bool current = false;
    d->uno("openDocument", [&] {
        current = Reference<css::uno::XInterface>(d->connection.desktop()->getCurrentComponent(),
                                                  UNO_QUERY) ==
                  Reference<css::uno::XInterface>(d->document, UNO_QUERY);
    });
    if (!current)
        d->error = QStringLiteral("the new document did not become the current one");
    return current;
}

bool OfficeFixture::select(int start, int end) {
    return d->uno("select", [&] {
        const Reference<css::text::XTextViewCursor> cursor = d->viewCursor();
        cursor->gotoStart(false);
        cursor->goRight(static_cast<sal_Int16>(start), false);
        cursor->goRight(static_cast<sal_Int16>(end - start), true);
    });
}

namespace {

Reference<css::text::XTextTable> firstTable(const Reference<css::text::XTextDocument>& document) {
    const Reference<css::text::XTextTablesSupplier> supplier(document, UNO_QUERY_THROW);
    const Reference<css::container::XIndexAccess> tables(supplier->getTextTables(),
                                                         UNO_QUERY_THROW);
    return Reference<css::text::XTextTable>(tables->getByIndex(0), UNO_QUERY_THROW);
}

Reference<css::view::XSelectionSupplier>
selectionOf(const Reference<css::text::XTextDocument>& document) {
    const Reference<css::frame::XModel> model(document, UNO_QUERY_THROW);
    return Reference<css::view::XSelectionSupplier>(model->getCurrentController(), UNO_QUERY_THROW);
}

} // namespace

bool OfficeFixture::addTable(int rows, int columns, const QStringList& cells) {
    return d->uno("addTable", [&] {
        const Reference<css::lang::XMultiServiceFactory> factory(d->currentDocument(),
                                                                 UNO_QUERY_THROW);
        const Reference<css::text::XTextTable> table(
            factory->createInstance(UnoConnection::ascii("com.sun.star.text.TextTable")),
            UNO_QUERY_THROW);
        table->initialize(rows, columns);
        d->text()->insertTextContent(d->text()->getEnd(),
                                     Reference<css::text::XTextContent>(table.get()), false);
        const css::uno::Sequence<rtl::OUString> names = table->getCellNames();
        for (int i = 0; i < cells.size() && i < names.getLength(); ++i) {
            const Reference<css::text::XText> cell(table->getCellByName(names[i]), UNO_QUERY_THROW);
            cell->setString(UnoConnection::toOUString(cells[i]));
        }
    });
}

bool OfficeFixture::selectCells(const QString& from, const QString& to) {
    return d->uno("selectCells", [&] {
        const Reference<css::text::XTextTable> table = firstTable(d->currentDocument());
        const Reference<css::text::XTextTableCursor> cursor =
            table->createCursorByCellName(UnoConnection::toOUString(from));
        cursor->gotoCellByName(UnoConnection::toOUString(to), true);
        selectionOf(d->currentDocument())->select(css::uno::Any(cursor));
    });
}

QString OfficeFixture::cellText(const QString& cell) {
    QString result;
    d->uno("cellText", [&] {
        const Reference<css::text::XText> text(
            firstTable(d->currentDocument())->getCellByName(UnoConnection::toOUString(cell)),
            UNO_QUERY_THROW);
        result = UnoConnection::toQString(text->getString());
    });
    return result;
}

bool OfficeFixture::selectNewFrame(const QString& text) {
    return d->uno("selectNewFrame", [&] {
        const Reference<css::lang::XMultiServiceFactory> factory(d->currentDocument(),
                                                                 UNO_QUERY_THROW);
        const Reference<css::text::XTextContent> frame(
            factory->createInstance(UnoConnection::ascii("com.sun.star.text.TextFrame")),
            UNO_QUERY_THROW);
        d->text()->insertTextContent(d->text()->getEnd(), frame, false);
        Reference<css::text::XText>(frame, UNO_QUERY_THROW)
            ->setString(UnoConnection::toOUString(text));
        selectionOf(d->currentDocument())->select(css::uno::Any(frame));
    });
}

QString OfficeFixture::documentText() {
    QString result;
    d->uno("documentText", [&] { result = UnoConnection::toQString(d->text()->getString()); });
    return result;
}

QString OfficeFixture::selectedText() {
    QString result;
    d->uno("selectedText",
           [&] { result = UnoConnection::toQString(d->viewCursor()->getString()); });
    return result;
}

QString OfficeFixture::textBeforeSelection() {
    QString result;
    d->uno("textBeforeSelection", [&] {
        const Reference<css::text::XTextCursor> cursor = d->text()->createTextCursor();
        cursor->gotoStart(false);
        cursor->gotoRange(d->viewCursor()->getStart(), true);
        result = UnoConnection::toQString(cursor->getString());
    });
    return result;
}

QString OfficeFixture::characterProperty(int index, const QString& name) {
    QString result;
    d->uno("characterProperty", [&] {
        const Reference<css::text::XTextCursor> cursor = d->text()->createTextCursor();
        cursor->gotoStart(false);
        if (!cursor->goRight(static_cast<sal_Int16>(index), false) || !cursor->goRight(1, true))
            throw css::uno::RuntimeException(UnoConnection::ascii("no character at that index"));
        const Reference<css::beans::XPropertySet> properties(cursor, UNO_QUERY_THROW);
        rtl::OUString value;
        properties->getPropertyValue(UnoConnection::toOUString(name)) >>= value;
        result = UnoConnection::toQString(value);
    });
    return result;
}

bool OfficeFixture::undo() {
    return d->uno("undo", [&] {
        const Reference<css::document::XUndoManagerSupplier> supplier(d->currentDocument(),
                                                                      UNO_QUERY_THROW);
        supplier->getUndoManager()->undo();
    });
}

QString OfficeFixture::officeClipboardText() {
    QString result;
    d->uno("officeClipboardText", [&] {
        const Reference<css::datatransfer::XTransferable> contents =
            css::datatransfer::clipboard::SystemClipboard::create(d->connection.remoteContext())
                ->getContents();
        if (!contents.is())
            return;
        css::datatransfer::DataFlavor flavor;
        flavor.MimeType = UnoConnection::ascii("text/plain;charset=utf-16");
        flavor.DataType = cppu::UnoType<rtl::OUString>::get();
        rtl::OUString value;
        contents->getTransferData(flavor) >>= value;
        result = UnoConnection::toQString(value);
    });
    return result;
}

QString OfficeFixture::displayClipboardText() {
    if (d->screen != Screen::VirtualDisplay) {
        d->error = QStringLiteral("the office has no display of its own");
        return {};
    }
    return d->display.clipboardText();
}
