// OfficeBridge: the bridge operations as UNO calls on the view cursor of
// Writer's current document, with a fresh connection when the office went away.
#include "bridge/officebridge.h"

#include "bridge/bridgelog.h"
#include "bridge/unoconnection.h"

#include <algorithm>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertyState.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/document/XUndoManagerSupplier.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/DispatchResultEvent.hpp>
#include <com/sun/star/frame/DispatchResultState.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/RubyAdjust.hpp>
#include <com/sun/star/text/XParagraphCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTableCursor.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/util/InvalidStateException.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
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
void applyFont(const Reference<css::text::XTextCursor>& cursor, const QString& fontName) {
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
// mayBeOpen stays true when the context could not be closed for sure: the
// office may still open it after the connection was cut (the request was on
// its way), and the next operation closes it then.
class UndoGroup {
public:
    UndoGroup(const Reference<css::document::XUndoManager>& manager, const rtl::OUString& title,
              bool& mayBeOpen)
        : m_mayBeOpen(mayBeOpen) {
        if (!manager.is())
            return;
        m_mayBeOpen = true;
        manager->enterUndoContext(title);
        m_manager = manager;
    }
    ~UndoGroup() {
        if (!m_manager.is())
            return;
        try {
            m_manager->leaveUndoContext();
            m_mayBeOpen = false;
        } catch (const css::uno::Exception&) {
            // The office went away mid-operation, or the connection was cut.
        }
    }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

    // Closes a context that an operation cut off earlier left open. When the
    // office never got to open it, it says so, and there is nothing to do.
    static void closeLeftOpen(const Reference<css::document::XUndoManager>& manager,
                              bool& mayBeOpen) {
        if (!mayBeOpen || !manager.is())
            return;
        try {
            manager->leaveUndoContext();
            qCInfo(lcBridge) << "closed an undo context left open by a call that was cut off";
        } catch (const css::util::InvalidStateException&) {
            // None was open.
        } catch (const css::uno::Exception& e) {
            // Not worth failing the insertion for; a lost connection shows in
            // the next step.
            qCInfo(lcBridge) << "could not close an undo context left open:"
                             << UnoConnection::toQString(e.Message);
        }
        mayBeOpen = false;
    }

private:
    Reference<css::document::XUndoManager> m_manager;
    bool& m_mayBeOpen;
};

// The undo action's name as Writer shows it ("Undo: Insert 南").
rtl::OUString undoTitle(const QString& text) {
    constexpr int longest = 20;
    const QList<uint> characters = text.toUcs4();
    QString shown = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                                      std::min<qsizetype>(characters.size(), longest));
    if (characters.size() > longest)
        shown += QChar(0x2026);
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return UnoConnection::toOUString(QStringLiteral("Insert ") + shown);
}

// A paragraph of the selection, or the part of it that is selected.
using Piece = Reference<css::text::XTextCursor>;

// The paragraphs of range, each cut to the range, in order.
void paragraphsOf(const Reference<css::text::XTextRange>& range, std::vector<Piece>& pieces) {
    const Reference<css::text::XText> text = range->getText();
    const Reference<css::text::XTextRangeCompare> compare(text, UNO_QUERY_THROW);
    Reference<css::text::XTextRange> start = range->getStart();
    Reference<css::text::XTextRange> end = range->getEnd();
    // A selection made backwards. compareRegionStarts: 1 when the first comes first.
    if (compare->compareRegionStarts(start, end) < 0)
        std::swap(start, end);
    const Reference<css::text::XTextCursor> walker = text->createTextCursorByRange(start);
    const Reference<css::text::XParagraphCursor> paragraphs(walker, UNO_QUERY_THROW);
    for (;;) {
        const Piece paragraph = text->createTextCursorByRange(walker->getStart());
        Reference<css::text::XParagraphCursor>(paragraph, UNO_QUERY_THROW)
            ->gotoEndOfParagraph(true);
        // compareRegionEnds: 0 or -1 when the paragraph ends where the range
        // ends or after.
        const bool last =
            compare->compareRegionEnds(Reference<css::text::XTextRange>(paragraph.get()), end) <= 0;
        // gotoRange() with expand only ever widens: cut from a bare caret.
        const Piece piece = last ? text->createTextCursorByRange(walker->getStart()) : paragraph;
        if (last)
            piece->gotoRange(end, true);
        pieces.push_back(piece);
        if (last || !paragraphs->gotoNextParagraph(false))
            return;
    }
}

// The paragraphs the user selected: in the text (one range, or several made
// with Ctrl), or in the cells of a table, row by row. Empty, with an issue,
// when the selection is not text.
struct Selected {
    std::vector<Piece> pieces;
    SelectionIssue issue = SelectionIssue::None;
    QString text() const {
        QString joined;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                joined += selectionParagraphBreak;
            joined += UnoConnection::toQString(pieces[i]->getString());
        }
        return joined;
    }
};

Selected selectedParagraphs(const WriterView& view) {
    Selected selected;
    const Reference<css::view::XSelectionSupplier> supplier(view.controller, UNO_QUERY_THROW);
    Reference<css::uno::XInterface> object;
    supplier->getSelection() >>= object;
    if (const Reference<css::text::XTextTableCursor> cells(object, UNO_QUERY); cells.is()) {
        const Reference<css::beans::XPropertySet> caret(view.cursor, UNO_QUERY_THROW);
        Reference<css::text::XTextTable> table;
        caret->getPropertyValue(UnoConnection::ascii("TextTable")) >>= table;
        const Reference<css::table::XCellRange> inTable(table, UNO_QUERY);
        if (!inTable.is()) {
            selected.issue = SelectionIssue::NotText;
            return selected;
        }
        const Reference<css::table::XCellRange> range =
            inTable->getCellRangeByName(cells->getRangeName());
        // The range's size shows only as the first position past it.
        for (sal_Int32 row = 0;; ++row) {
            for (sal_Int32 column = 0;; ++column) {
                Reference<css::table::XCell> cell;
                try {
                    cell = range->getCellByPosition(column, row);
                } catch (const css::lang::IndexOutOfBoundsException&) {
                    if (column == 0)
                        return selected;
                    break;
                }
                const Reference<css::text::XText> cellText(cell, UNO_QUERY_THROW);
                const Reference<css::text::XTextCursor> whole = cellText->createTextCursor();
                whole->gotoStart(false);
                whole->gotoEnd(true);
                paragraphsOf(Reference<css::text::XTextRange>(whole.get()), selected.pieces);
            }
        }
    }
    const Reference<css::lang::XServiceInfo> info(object, UNO_QUERY);
    const Reference<css::container::XIndexAccess> ranges(object, UNO_QUERY);
    // Drawings come as an indexed collection too, of shapes.
    if (!ranges.is() || !info.is() ||
        !info->supportsService(UnoConnection::ascii("com.sun.star.text.TextRanges"))) {
        selected.issue = SelectionIssue::NotText;
        return selected;
    }
    for (sal_Int32 i = 0; i < ranges->getCount(); ++i) {
        const Reference<css::text::XTextRange> range(ranges->getByIndex(i), UNO_QUERY);
        if (range.is())
            paragraphsOf(range, selected.pieces);
    }
    return selected;
}

// What keeps the selection from being worked on: Done when nothing does.
SendResult checkSelected(const Selected& selected, const QString& taken, bool reading) {
    if (selected.issue == SelectionIssue::NotText)
        return SendResult::refused(SelectionIssue::NotText,
                                   QStringLiteral("The selection is not text (a frame, an image "
                                                  "or a drawing)."));
    const QString text = selected.text();
    if (QString(text).remove(selectionParagraphBreak).isEmpty())
        return SendResult::refused(SelectionIssue::Empty,
                                   QStringLiteral("Nothing is selected in the document."));
    if (!reading && text != taken)
        return SendResult::refused(SelectionIssue::Changed,
                                   QStringLiteral("The selection no longer holds the text read "
                                                  "from it."));
    return SendResult::done();
}

QString droppedDetail() {
    return QStringLiteral("The connection to the word processor was closed during the call; the "
                          "text may still arrive.");
}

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
    void forgetView();
    template <typename Operation> SendResult run(const char* name, Operation&& operation);

    UnoConnection connection;
    // The view of the document that was current at the last call, kept while
    // that document stays current: looking it up again costs four round trips.
    Reference<css::lang::XComponent> viewComponent;
    WriterView view;
    // See UndoGroup.
    bool undoContextMayBeOpen = false;
};

WriterView OfficeBridge::Private::currentView() {
    const Reference<css::lang::XComponent> component = connection.desktop()->getCurrentComponent();
    // The same document comes back as the same proxy object.
    if (component.is() && component.get() == viewComponent.get())
        return view;
    forgetView();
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

void OfficeBridge::Private::forgetView() {
    viewComponent.clear();
    view = WriterView();
}

// Runs one operation on the current Writer view. Every exception stops here.
// Finding the view is tried a second time when the first attempt met a
// disposed object: the office quit or crashed since the last call and may
// have been started again (if not, the new attempt fails within a
// millisecond). The operation itself is never repeated, since part of it may
// have reached the document. A call cut off by dropConnection() is not tried
// again either.
template <typename Operation>
SendResult OfficeBridge::Private::run(const char* name, Operation&& operation) {
    const quint64 drops = connection.dropCount();
    const auto dropped = [&] { return connection.dropCount() != drops; };
    const auto fail = [&](const QString& why) {
        forgetView();
        if (dropped())
            return SendResult::failed(droppedDetail());
        return SendResult::failed(why);
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Proxies of a closed connection keep its UNO bridge alive, and no new
        // bridge to the office works while it is: let them go before connecting.
        if (!connection.isConnected())
            forgetView();
        if (!connection.ensureConnected()) {
            forgetView();
            if (dropped())
                return SendResult::failed(droppedDetail());
            return SendResult::unreachable(
                QStringLiteral("No word processor answers at %1.").arg(connection.description()));
        }
        WriterView current;
        try {
            current = currentView();
        } catch (const css::lang::DisposedException& e) {
            // The office went away before the connection heard of it: nothing
            // was sent yet, so connect again (or say that no office answers).
            if (dropped())
                return fail(UnoConnection::toQString(e.Message));
            qCInfo(lcBridge) << name << ": connection lost:" << UnoConnection::toQString(e.Message);
            forgetView();
            connection.disconnect();
            continue;
        } catch (const css::uno::Exception& e) {
            if (dropped() || connection.isConnected()) {
                qCWarning(lcBridge) << name << "failed:" << UnoConnection::toQString(e.Message);
                return fail(UnoConnection::toQString(e.Message));
            }
            qCInfo(lcBridge) << name << ": connection lost:" << UnoConnection::toQString(e.Message);
            forgetView();
            connection.disconnect();
            continue;
        }
        if (!current.cursor.is()) {
            qCDebug(lcBridge) << name << ": the current document is not a Writer text";
            return SendResult::failed(
                QStringLiteral("The word processor's current document is not a text document."));
        }
        const auto partly = [](const QString& what) {
            return QStringLiteral("%1; part of the request may have reached the document.")
                .arg(what);
        };
        try {
            return operation(current);
        } catch (const css::uno::Exception& e) {
            qCWarning(lcBridge) << name << "failed:" << UnoConnection::toQString(e.Message);
            return fail(partly(UnoConnection::toQString(e.Message)));
        } catch (const std::exception& e) {
            qCWarning(lcBridge) << name << "failed:" << e.what();
            return fail(partly(QString::fromLocal8Bit(e.what())));
        } catch (...) {
            qCWarning(lcBridge) << name << "failed with an unknown exception";
            return fail(partly(QStringLiteral("Unknown error")));
        }
    }
    return SendResult::unreachable(
        QStringLiteral("The word processor at %1 went away.").arg(connection.description()));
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
    return d->run("hasWriterDocument", [](const WriterView&) { return SendResult::done(); }).ok();
}

SendResult OfficeBridge::insert(const QString& text, const QString& font, InsertMode mode) {
    if (text.isEmpty())
        return SendResult::failed(QStringLiteral("Nothing to insert."));
    const QString fontName = font.trimmed();
    return d->run("insert", [&](const WriterView& view) {
        const Reference<css::text::XTextViewCursor>& cursor = view.cursor;
        UndoGroup::closeLeftOpen(view.undoManager, d->undoContextMayBeOpen);
        const UndoGroup undo(view.undoManager, undoTitle(text), d->undoContextMayBeOpen);

        // After the selection, which keeps its text.
        cursor->collapseToEnd();
        cursor->setString(UnoConnection::toOUString(text));
        // Writer 7.4 leaves the start of the cursor one UTF-16 unit early for
        // every character beyond the BMP after setString, so the selection
        // would take in the character before. The end is right and moves count
        // code points: select the new text again from its end.
        cursor->gotoRange(cursor->getEnd(), false);
        if (!cursor->goLeft(cursorSteps(text), true))
            qCWarning(lcBridge) << "insert: could not select the inserted text";
        // On the inserted text, never at a bare caret: Writer would give a
        // caret's font to the whole word around it.
        if (!fontName.isEmpty())
            applyFont(Reference<css::text::XTextCursor>(cursor.get()), fontName);
        if (mode == InsertMode::CaretAfter)
            cursor->collapseToEnd();
        return SendResult::done();
    });
}

SendResult OfficeBridge::copySelection() {
    return d->run("copySelection", [&](const WriterView& view) {
        if (view.cursor->isCollapsed())
            return SendResult::failed(QStringLiteral("Nothing is selected in the document."));
        const Reference<css::frame::XDispatchProvider> provider(view.controller->getFrame(),
                                                                UNO_QUERY_THROW);
        const Any result =
            css::frame::DispatchHelper::create(d->connection.remoteContext())
                ->executeDispatch(provider, UnoConnection::ascii(".uno:Copy"), rtl::OUString(), 0,
                                  css::uno::Sequence<css::beans::PropertyValue>());
        css::frame::DispatchResultEvent event;
        if ((result >>= event) && event.State == css::frame::DispatchResultState::FAILURE)
            return SendResult::failed(QStringLiteral("The word processor could not copy."));
        return SendResult::done();
    });
}

SendResult OfficeBridge::readSelection() {
    return d->run("readSelection", [&](const WriterView& view) {
        const Selected selected = selectedParagraphs(view);
        const SendResult checked = checkSelected(selected, QString(), true);
        if (!checked.ok())
            return checked;
        return SendResult::read(selected.text());
    });
}

SendResult OfficeBridge::replaceSelection(const QString& taken, const QString& replacement,
                                          const QString& font) {
    const QString fontName = font.trimmed();
    const QStringList lines = replacement.split(selectionParagraphBreak);
    return d->run("replaceSelection", [&](const WriterView& view) {
        const Selected selected = selectedParagraphs(view);
        const SendResult checked = checkSelected(selected, taken, false);
        if (!checked.ok())
            return checked;
        if (std::size_t(lines.size()) != selected.pieces.size())
            return SendResult::failed(
                QStringLiteral("The replacement has %1 paragraphs, the selection %2.")
                    .arg(lines.size())
                    .arg(selected.pieces.size()));
        UndoGroup::closeLeftOpen(view.undoManager, d->undoContextMayBeOpen);
        const UndoGroup undo(view.undoManager, undoTitle(replacement), d->undoContextMayBeOpen);
        // From the last paragraph back, so that no change moves a paragraph
        // still to be replaced.
        for (std::size_t i = selected.pieces.size(); i-- > 0;) {
            const Piece& piece = selected.pieces[i];
            const QString& line = lines[qsizetype(i)];
            if (line.isEmpty() && UnoConnection::toQString(piece->getString()).isEmpty())
                continue;
            piece->setString(UnoConnection::toOUString(line));
            if (line.isEmpty() || fontName.isEmpty())
                continue;
            // The new text selected from its end, as after an insertion.
            piece->collapseToEnd();
            piece->goLeft(static_cast<sal_Int16>(cursorSteps(line)), true);
            applyFont(piece, fontName);
        }
        // The caret after the new text, ready to go on writing; the view's
        // own selection would be off by the characters beyond the BMP.
        view.cursor->gotoRange(selected.pieces.back()->getEnd(), false);
        return SendResult::done();
    });
}

SendResult OfficeBridge::setReadings(const QString& taken, const QStringList& readings) {
    return d->run("setReadings", [&](const WriterView& view) {
        const Selected selected = selectedParagraphs(view);
        const SendResult checked = checkSelected(selected, taken, false);
        if (!checked.ok())
            return checked;
        if (readings.size() != taken.toUcs4().size())
            return SendResult::failed(QStringLiteral("%1 readings for %2 characters.")
                                          .arg(readings.size())
                                          .arg(taken.toUcs4().size()));
        UndoGroup::closeLeftOpen(view.undoManager, d->undoContextMayBeOpen);
        const UndoGroup undo(view.undoManager, UnoConnection::ascii("Readings"),
                             d->undoContextMayBeOpen);
        const rtl::OUString names[] = {UnoConnection::ascii("RubyText"),
                                       UnoConnection::ascii("RubyAdjust")};
        const Any centred(static_cast<sal_Int16>(css::text::RubyAdjust_CENTER));
        qsizetype next = 0; // the reading of the next character
        for (const Piece& piece : selected.pieces) {
            const qsizetype characters =
                UnoConnection::toQString(piece->getString()).toUcs4().size();
            // The readings there before go first, as a whole: Writer's Undo
            // brings them back then, which it does not for readings
            // overwritten or emptied one by one.
            if (characters > 0)
                Reference<css::beans::XPropertyState>(piece, UNO_QUERY_THROW)
                    ->setPropertyToDefault(names[0]);
            const Reference<css::text::XTextCursor> character =
                piece->getText()->createTextCursorByRange(piece->getStart());
            for (qsizetype i = 0; i < characters; ++i, ++next) {
                // One step is one character, also beyond the BMP.
                if (readings[next].isEmpty()) {
                    character->goRight(1, false);
                    continue;
                }
                if (!character->goRight(1, true))
                    break;
                const Any values[] = {Any(UnoConnection::toOUString(readings[next])), centred};
                Reference<css::beans::XMultiPropertySet>(character, UNO_QUERY_THROW)
                    ->setPropertyValues(css::uno::Sequence<rtl::OUString>(names, 2),
                                        css::uno::Sequence<Any>(values, 2));
                character->collapseToEnd();
            }
            ++next; // the paragraph break
        }
        return SendResult::done();
    });
}

void OfficeBridge::dropConnection() {
    d->connection.drop();
}
