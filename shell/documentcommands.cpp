/*
 * Runs the selection commands against the document through the session's sender, one instance per
 * session, found by its object name. Converting reads the selection and checks it against the line
 * converter's limits. A fitting text is stored in pending_, the Viet-to-Han window is shown and
 * conversionTaken() is emitted, for a listener to collect the text once with
 * takePendingConversion(). Readings are looked up in the current index when Writer answers.
 * Failures become a message box through tellIfUnseen() only when no dictionary window is visible
 * to show them.
 */
#include "shell/documentcommands.h"

#include "bridge/wordbridge.h"
#include "lookup/lineconverter.h"
#include "lookup/readingsabove.h"
#include "shell/documentsender.h"
#include "shell/session.h"
#include "shell/windowregistry.h"

#include <QLoggingCategory>
#include <QWidget>
#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcCommands, "pelinart.commands", QtInfoMsg)

namespace {

// How the line shows a paragraph break and a line break: marks the line
// converter keeps as they are, apart from the syllables around them.
constexpr QChar paragraphMark{0x00B6}; // ¶
constexpr QChar lineBreakMark{0x21B5}; // ↵

} // namespace

// Parented to the session, so it lives as long as the session; the object name is what of()
// searches for.
DocumentCommands::DocumentCommands(Session& session) : QObject(&session), session_(session) {
    setObjectName(QStringLiteral("documentCommands"));
}

// Searches direct children only, so an instance deeper in the session's tree is not found; the
// first call creates it.
DocumentCommands& DocumentCommands::of(Session& session) {
    auto* commands = session.findChild<DocumentCommands*>(QStringLiteral("documentCommands"),
                                                          Qt::FindDirectChildrenOnly);
    if (!commands)
        commands = new DocumentCommands(session);
    return *commands;
}

// Each paragraph break becomes " ¶ " and each newline " ↵ "; simplified() then collapses every
// whitespace run to one space and trims the ends. Example: "a", a paragraph break, then "b\nc"
// gives "a ¶ b ↵ c".
QString DocumentCommands::lineOf(const QString& taken) {
    QString line = taken;
    line.replace(selectionParagraphBreak, QStringLiteral(" %1 ").arg(paragraphMark));
    line.replace(QLatin1Char('\n'), QStringLiteral(" %1 ").arg(lineBreakMark));
    return line.simplified();
}

// Undoes lineOf(): splits on ¶, then on ↵, trims each piece, and joins with newlines and
// selectionParagraphBreak. Example: "X ¶ Y ↵ Z" gives "X", a paragraph break, then "Y\nZ".
QString DocumentCommands::paragraphsOf(const QString& converted) {
    QStringList paragraphs = converted.split(paragraphMark);
    for (QString& paragraph : paragraphs) {
        // Letters that found nothing stand apart by a space, also at the ends.
        paragraph = paragraph.trimmed();
        QStringList lines = paragraph.split(lineBreakMark);
        for (QString& line : lines)
            line = line.trimmed();
        paragraph = lines.join(QLatin1Char('\n'));
    }
    return paragraphs.join(selectionParagraphBreak);
}

// Measures the line as lineOf() builds it, marks and padding included. The character limit is
// checked first, so an overlong line is never split into tokens; only tokens marked as syllables
// count against maxSyllables.
bool DocumentCommands::fitsInLine(const QString& taken) {
    const QString line = lineOf(taken);
    if (line.size() > lookup::LineConverter::maxCharacters)
        return false;
    const std::vector<lookup::LineConverter::Token> tokens = lookup::LineConverter::tokens(line);
    const auto syllables = std::count_if(tokens.begin(), tokens.end(),
                                         [](const auto& token) { return token.syllable; });
    return syllables <= lookup::LineConverter::maxSyllables;
}

// The message box uses the sender's problem(), which the sender has already set from this result
// before calling back.
void DocumentCommands::tellIfUnseen(const SendResult& result) {
    if (result.ok())
        return;
    // The dictionary windows show the problem on their notice line; called
    // from the board's menu or a desktop shortcut, none may be on screen.
    for (const WindowKind kind : {WindowKind::VietHan, WindowKind::HanViet}) {
        const QWidget* window = session_.windows().existing(kind);
        if (window && window->isVisible())
            return;
    }
    session_.showMessage(session_.sender().problem(), result.detail);
}

void DocumentCommands::convertSelection() {
    // Passing this as the context lets the sender skip the callback when this object is gone by
    // the time Writer answers.
    session_.sender().takeSelection(this, [this](const SendResult& result) {
        if (!result.ok()) {
            tellIfUnseen(result);
            return;
        }
        const QString taken = result.text;
        // A selection that is too long leaves pending_ as it was and does not show the window.
        if (!fitsInLine(taken)) {
            session_.showMessage(
                tr("The selection is too long to convert at once: select at most %1 syllables.")
                    .arg(lookup::LineConverter::maxSyllables),
                QString());
            return;
        }
        // pending_ is set before the window is shown and the signal is emitted, so the text is
        // there whichever of the two a listener reacts to.
        pending_ = taken;
        session_.windows().show(WindowKind::VietHan, WindowRegistry::Mode::Modeless);
        emit conversionTaken();
    });
}

// std::exchange empties pending_, so a second call returns an empty string.
QString DocumentCommands::takePendingConversion() {
    return std::exchange(pending_, QString());
}

void DocumentCommands::readingsAbove() {
    // Checked up front only to refuse with a message; the lambda below asks for the index again.
    lookup::LookupEngine* engine = session_.ranking().index();
    if (!engine) {
        session_.showMessage(tr("The dictionary cannot be read, so there are no readings to "
                                "set above the characters."),
                             QString());
        return;
    }
    session_.sender().setReadings(
        [this](const QString& taken) {
            // Asked again: the index may have changed while Writer answered.
            lookup::LookupEngine* now = session_.ranking().index();
            return now ? lookup::ReadingsAbove::of(*now, taken) : QStringList();
        },
        [this](const SendResult& result) { tellIfUnseen(result); });
}

void DocumentCommands::removeReadings() {
    session_.sender().removeReadings([this](const SendResult& result) { tellIfUnseen(result); });
}

// Only the convert and readings names are handled; anything else, removeReadings included, returns
// false. Every name is logged, the unknown ones too.
bool DocumentCommands::run(const QString& command) {
    qCInfo(lcCommands).noquote() << "running" << command;
    if (command == QLatin1String(convertCommand))
        convertSelection();
    else if (command == QLatin1String(readingsCommand))
        readingsAbove();
    else
        return false;
    return true;
}
