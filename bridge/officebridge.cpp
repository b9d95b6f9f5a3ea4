// OfficeBridge: the four bridge operations as UNO calls on the view cursor of
// Writer's current document, with a fresh connection when the office went away.
#include "bridge/officebridge.h"

#include "bridge/bridgelog.h"
#include "bridge/unoconnection.h"

#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/document/XUndoManagerSupplier.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/DispatchResultEvent.hpp>
#include <com/sun/star/frame/DispatchResultState.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <exception>
#include <pwd.h>
#include <unistd.h>
#include <vector>

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// The current Writer document's view: where every operation happens.
struct WriterView {
    Reference<css::frame::XModel> model;
    Reference<css::frame::XController> controller;
    Reference<css::text::XTextViewCursor> cursor;
    Reference<css::document::XUndoManager> undoManager; // null when the document has none
};

// Writer's cursor moves by code points: a character beyond the BMP is one
// step, and so is each combining mark or variation selector.
sal_Int32 cursorSteps(const QString& text) {
    return static_cast<sal_Int32>(text.toUcs4().size());
}

// Sets the font of the cursor's selection.
void applyFont(const Reference<css::text::XTextViewCursor>& cursor, const QString& fontName) {
    // Writer draws each character with one of three fonts chosen by its
    // script: Han and Nôm use the Asian one, Latin the Western one.
    const rtl::OUString names[] = {UnoConnection::ascii("CharFontName"),
                                   UnoConnection::ascii("CharFontNameAsian"),
                                   UnoConnection::ascii("CharFontNameComplex")};
    const Any name(UnoConnection::toOUString(fontName));
    const Any values[] = {name, name, name};
    // The view cursor takes one property per call, each a round trip and a
    // relayout; a text cursor over the same selection takes all three at once.
    const Reference<css::text::XTextCursor> selection =
        cursor->getText()->createTextCursorByRange(Reference<css::text::XTextRange>(cursor.get()));
    const Reference<css::beans::XMultiPropertySet> properties(selection, UNO_QUERY_THROW);
    properties->setPropertyValues(css::uno::Sequence<rtl::OUString>(names, 3),
                                  css::uno::Sequence<Any>(values, 3));
}

// Makes the steps of one operation a single undo action, so that one Undo in
// Writer takes back an inserted character together with its font.
class UndoGroup {
public:
    UndoGroup(const Reference<css::document::XUndoManager>& manager, const char* title) {
        if (!manager.is())
            return;
        manager->enterUndoContext(UnoConnection::ascii(title));
        m_manager = manager;
    }
    ~UndoGroup() {
        if (!m_manager.is())
            return;
        try {
            m_manager->leaveUndoContext();
        } catch (const css::uno::Exception&) {
            // The office went away mid-operation: no undo stack left to close.
        }
    }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    Reference<css::document::XUndoManager> m_manager;
};

// Safe in a pipe name and in a connection string, whose syntax uses , = ;
QString sanitizedUserName() {
    QString name;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        name = QString::fromLocal8Bit(found->pw_name);
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = QString::number(geteuid());
    for (QChar& c : name) {
        const bool safe = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                          (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                          (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                          c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!safe)
            c = QLatin1Char('_');
    }
    return name;
}

} // namespace

struct OfficeBridge::Private {
    explicit Private(const QString& description) : connection(description) {}

    WriterView currentView();
    template <typename Operation> bool run(const char* name, Operation&& operation);

    UnoConnection connection;
    // Font chosen at a caret, waiting for the next insertion.
    QString pendingFont;
    // The view of the document that was current at the last call, kept while
    // that document stays current: looking it up again costs four round trips
    // per call, three calls per character.
    Reference<css::lang::XComponent> viewComponent;
    WriterView view;
};

WriterView OfficeBridge::Private::currentView() {
    const Reference<css::lang::XComponent> component = connection.desktop()->getCurrentComponent();
    // The same document comes back as the same proxy object.
    if (component.is() && component.get() == viewComponent.get())
        return view;
    viewComponent.clear();
    view = WriterView();
    WriterView found;
    found.model.set(component, UNO_QUERY);
    if (!found.model.is())
        return found;
    found.controller = found.model->getCurrentController();
    const Reference<css::text::XTextViewCursorSupplier> supplier(found.controller, UNO_QUERY);
    if (!supplier.is())
        return found;
    found.cursor = supplier->getViewCursor();
    const Reference<css::document::XUndoManagerSupplier> undo(found.model, UNO_QUERY);
    if (undo.is())
        found.undoManager = undo->getUndoManager();
    viewComponent = component;
    view = found;
    return found;
}

// Runs one operation on the current Writer view. Every exception stops here.
// A second round is made when the first met a disposed object: the document's
// view was closed, or the office quit or crashed since the last call and may
// have been started again (if not, the new attempt fails within a
// millisecond).
template <typename Operation>
bool OfficeBridge::Private::run(const char* name, Operation&& operation) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!connection.ensureConnected()) {
            viewComponent.clear();
            view = WriterView();
            return false;
        }
        try {
            const WriterView current = currentView();
            if (!current.cursor.is()) {
                qCDebug(lcBridge) << name << ": the current document is not a Writer text";
                return false;
            }
            return operation(current);
        } catch (const css::lang::DisposedException& e) {
            qCInfo(lcBridge) << name << ": disposed:" << UnoConnection::toQString(e.Message);
        } catch (const css::uno::Exception& e) {
            if (connection.isConnected()) {
                qCWarning(lcBridge) << name << "failed:" << UnoConnection::toQString(e.Message);
                viewComponent.clear();
                view = WriterView();
                return false;
            }
            qCInfo(lcBridge) << name << ": connection lost:" << UnoConnection::toQString(e.Message);
        } catch (const std::exception& e) {
            qCWarning(lcBridge) << name << "failed:" << e.what();
            return false;
        } catch (...) {
            qCWarning(lcBridge) << name << "failed with an unknown exception";
            return false;
        }
        viewComponent.clear();
        view = WriterView();
        if (!connection.isConnected())
            connection.disconnect();
    }
    return false;
}

OfficeBridge::OfficeBridge(const QString& connection) : d(std::make_unique<Private>(connection)) {}

OfficeBridge::~OfficeBridge() = default;

QString OfficeBridge::defaultConnection() {
    const QString configured = qEnvironmentVariable("PELINART_OFFICE").trimmed();
    if (!configured.isEmpty())
        return configured;
    return QStringLiteral("pipe,name=pelinart-") + sanitizedUserName();
}

QString OfficeBridge::connection() const {
    return d->connection.description();
}

bool OfficeBridge::isConnected() const {
    return d->connection.isConnected();
}

bool OfficeBridge::hasWriterDocument() {
    return d->run("hasWriterDocument", [](const WriterView&) { return true; });
}

bool OfficeBridge::insertText(const QString& text) {
    if (text.isEmpty())
        return false;
    return d->run("insertText", [&](const WriterView& view) {
        const Reference<css::text::XTextViewCursor>& cursor = view.cursor;
        const UndoGroup undo(view.undoManager, "Insert text");

        Reference<css::text::XTextRange> selectionStart;
        if (!cursor->isCollapsed())
            selectionStart = cursor->getStart();
        cursor->collapseToEnd();
        cursor->setString(UnoConnection::toOUString(text));
        // Writer 7.4 leaves the start of the cursor one UTF-16 unit early for
        // every character beyond the BMP after setString, so the selection
        // would take in the character before. The end is right and moves count
        // code points: select the new text again from its end.
        cursor->gotoRange(cursor->getEnd(), false);
        if (!cursor->goLeft(cursorSteps(text), true))
            qCWarning(lcBridge) << "insertText: could not select the inserted text";
        if (!d->pendingFont.isEmpty()) {
            applyFont(cursor, d->pendingFont);
            d->pendingFont.clear();
        }
        // The selection grows: from where it began to the end of the new text.
        if (selectionStart.is())
            cursor->gotoRange(selectionStart, true);
        return true;
    });
}

bool OfficeBridge::setFont(const QString& fontName) {
    const QString name = fontName.trimmed();
    if (name.isEmpty())
        return false;
    return d->run("setFont", [&](const WriterView& view) {
        if (view.cursor->isCollapsed()) {
            d->pendingFont = name;
            return true;
        }
        applyFont(view.cursor, name); // one call, so one undo action
        d->pendingFont.clear();
        return true;
    });
}

bool OfficeBridge::moveRight() {
    return d->run("moveRight", [](const WriterView& view) {
        // A caret stays: collapsing it changes nothing.
        view.cursor->collapseToEnd();
        return true;
    });
}

bool OfficeBridge::copySelection() {
    return d->run("copySelection", [&](const WriterView& view) {
        if (view.cursor->isCollapsed())
            return false;
        const Reference<css::frame::XDispatchProvider> provider(view.controller->getFrame(),
                                                                UNO_QUERY_THROW);
        const Any result =
            css::frame::DispatchHelper::create(d->connection.remoteContext())
                ->executeDispatch(provider, UnoConnection::ascii(".uno:Copy"), rtl::OUString(), 0,
                                  css::uno::Sequence<css::beans::PropertyValue>());
        css::frame::DispatchResultEvent event;
        if (result >>= event)
            return event.State != css::frame::DispatchResultState::FAILURE;
        return true;
    });
}
