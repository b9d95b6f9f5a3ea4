/*
 * Forwards document work to the BridgeQueue, each call with a callback that records the outcome
 * and then passes it on. setLast() keeps the kind of work, the text and the result; retranslate()
 * words them into problem_, through selectionProblem() for selection work or problemText() for
 * plain sends, and emits problemChanged() only when the wording differs. Text that failed to
 * arrive is put on the clipboard. send(), takeSelection(), replaceSelection() and setReadings()
 * give the bridge this object as context; copySelection() gives it the caller's.
 */
#include "shell/documentsender.h"

#include "bridge/bridgequeue.h"
#include "shell/options.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace {

// Long texts (a selection of meanings) are named by their start.
QString shortened(const QString& text) {
    // Counts code points through toUcs4(), so a character beyond the Basic Multilingual Plane
    // counts once and is never split. Example: a 20-character text keeps its first 12, trimmed
    // where the cut falls after a space, plus "…".
    constexpr int longest = 12;
    const QList<uint> characters = text.simplified().toUcs4();
    if (characters.size() <= longest)
        return text.simplified();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), longest)
               .trimmed() +
           QStringLiteral("…");
}

} // namespace

DocumentSender::DocumentSender(BridgeQueue& bridge, const Options& options, QObject* parent)
    : QObject(parent), bridge_(bridge), options_(options) {}

void DocumentSender::send(const QString& text, Leave leave,
                          std::function<void(const SendResult&)> then) {
    // Only CaretAfter gets the first character font. Only Selected inserts in
    // InsertMode::Selected; AsTyped and CaretAfter both leave the caret after the text.
    const bool character = leave == Leave::CaretAfter;
    // An empty font name leaves the document's font as it is.
    bridge_.insert(text, character ? options_.cjkvFont1() : QString(),
                   leave == Leave::Selected ? InsertMode::Selected : InsertMode::CaretAfter, this,
                   [this, text, then = std::move(then)](const SendResult& result) {
                       // An empty text leaves the clipboard and the line as they are.
                       if (text.trimmed().isEmpty()) {
                           // A blank text skips the clipboard and setLast(), so problem() keeps
                           // describing the previous send; sent() is still emitted before then.
                           emit sent(text, result);
                           if (then)
                               then(result);
                           return;
                       }
                       // Not lost: the user can paste it by hand.
                       if (!result.ok())
                           QGuiApplication::clipboard()->setText(text);
                       // std::nullopt marks a plain send, so retranslate() words it with
                       // problemText(); a success empties problem().
                       setLast(std::nullopt, text, result);
                       emit sent(text, result);
                       if (then)
                           then(result);
                   });
}

void DocumentSender::copySelection(QObject* context, std::function<void()> done) {
    // The result is ignored: done runs whatever became of the copy.
    bridge_.copySelection(context, [done = std::move(done)](const SendResult&) {
        if (done)
            done();
    });
}

// "\r" trims to empty, so send() treats it as a blank text: its result reaches sent(), but neither
// the clipboard nor problem().
void DocumentSender::newParagraph() {
    send(paragraphBreak(), Leave::AsTyped);
}

void DocumentSender::takeSelection(QObject* context, std::function<void(const SendResult&)> then) {
    // The QPointer notices when the context is deleted; hasContext tells "no context given", where
    // then always runs, from "context deleted", where it is skipped.
    bridge_.readSelection(this, [this, context = QPointer<QObject>(context),
                                 hasContext = context != nullptr,
                                 then = std::move(then)](const SendResult& result) {
        // setLast() runs even when then is skipped, so problem() reflects every read; on success
        // it shows the hint for Enter.
        setLast(Work::Take, result.text, result);
        if (then && (!hasContext || context))
            then(result);
    });
}

void DocumentSender::replaceSelection(const QString& taken, const QString& replacement,
                                      std::function<void(const SendResult&)> then) {
    // On failure the clipboard gets the replacement with each paragraph break turned into a
    // newline, so pasting gives separate lines.
    bridge_.replaceSelection(
        taken, replacement, options_.cjkvFont1(), this,
        [this, replacement, then = std::move(then)](const SendResult& result) {
            // Not lost: the user can paste it by hand, paragraphs and all.
            if (!result.ok())
                QGuiApplication::clipboard()->setText(
                    QString(replacement).replace(selectionParagraphBreak, QLatin1Char('\n')));
            setLast(Work::Replace, replacement, result);
            if (then)
                then(result);
        });
}

void DocumentSender::setReadings(std::function<QStringList(const QString& taken)> readingsOf,
                                 std::function<void(const SendResult&)> then) {
    // mutable lets then be moved into the inner callback. A failed read stops here: readingsOf is
    // never called and the readings are never sent.
    bridge_.readSelection(this, [this, readingsOf = std::move(readingsOf),
                                 then = std::move(then)](const SendResult& read) mutable {
        if (!read.ok()) {
            setLast(Work::Readings, QString(), read);
            if (then)
                then(read);
            return;
        }
        const QString taken = read.text;
        // readingsOf runs only after a successful read, with the text just read.
        bridge_.setReadings(taken, readingsOf(taken), this,
                            [this, then = std::move(then)](const SendResult& result) {
                                // The text is left empty: none of the Readings wordings names a
                                // text.
                                setLast(Work::Readings, QString(), result);
                                if (then)
                                    then(result);
                            });
    });
}

void DocumentSender::removeReadings(std::function<void(const SendResult&)> then) {
    // Removal sets one empty reading per code point of the selection, counted with toUcs4() to
    // match one entry per character. Example: two letters and one character beyond the Basic
    // Multilingual Plane give three entries, not four.
    setReadings(
        [](const QString& taken) {
            QStringList none;
            for (qsizetype i = 0, n = taken.toUcs4().size(); i < n; ++i)
                none.append(QString());
            return none;
        },
        std::move(then));
}

void DocumentSender::setLast(std::optional<Work> work, const QString& text,
                             const SendResult& result) {
    lastWork_ = work;
    lastText_ = text;
    lastResult_ = result;
    retranslate();
}

// The initial SendResult::done() words as empty, so nothing is emitted before the first failure.
void DocumentSender::retranslate() {
    const QString problem = lastWork_ ? selectionProblem(*lastWork_, lastText_, lastResult_)
                                      : problemText(lastText_, lastResult_);
    if (problem != problem_) {
        problem_ = problem;
        emit problemChanged(problem_);
    }
}

// Checks in order: success gives empty, then a text that simplifies to empty gives empty, then the
// wording follows the outcome. Every failure wording names the shortened text.
QString DocumentSender::problemText(const QString& text, const SendResult& result) {
    if (result.ok())
        return QString();
    const QString what = shortened(text);
    // An empty slot sends nothing: nothing is lost, nothing to say.
    if (what.isEmpty())
        return QString();
    switch (result.outcome) {
    case SendOutcome::Unreachable:
        return tr("Writer is not reachable: %1 is on the clipboard. Right-click the "
                  "board to start Writer.")
            .arg(what);
    case SendOutcome::TimedOut:
        return tr("Writer did not answer in time: %1 is on the clipboard. It may "
                  "still arrive in the document.")
            .arg(what);
    default:
        return tr("Writer could not take %1: it is on the clipboard. Is a document "
                  "open in Writer?")
            .arg(what);
    }
}

// Checks in order: success, where only Take gets the Enter hint; then the selection issue; then
// Replace falls back to problemText(); then Take and Readings are worded by outcome.
QString DocumentSender::selectionProblem(Work work, const QString& text, const SendResult& result) {
    if (result.ok()) {
        // Taken: the line waits in the window for Enter.
        if (work == Work::Take)
            return tr("Check the line, then press Enter: it replaces the selection in Writer.");
        return QString();
    }
    switch (result.issue) {
    case SelectionIssue::Empty:
        return tr("Nothing is selected in Writer: select the text first.");
    case SelectionIssue::NotText:
        return tr("The selection in Writer is not text (a frame or an image): select the "
                  "text itself.");
    case SelectionIssue::Changed:
        // Only Replace names the text here, matching replaceSelection(), which put it on the
        // clipboard.
        if (work == Work::Replace)
            return tr("The selection in Writer has changed since it was taken: nothing was "
                      "replaced. %1 is on the clipboard.")
                .arg(shortened(text));
        return tr("The selection in Writer changed meanwhile: nothing was changed. Try again.");
    case SelectionIssue::None:
        break;
    }
    // Replace uses problemText(), so its wording also says the replacement is on the clipboard, as
    // replaceSelection() put it there.
    if (work == Work::Replace)
        return problemText(text, result);
    switch (result.outcome) {
    case SendOutcome::Unreachable:
        return tr("Writer is not reachable. Right-click the board to start Writer.");
    case SendOutcome::TimedOut:
        // Only Take and Readings reach here, since Replace returned above.
        return work == Work::Take
                   ? tr("Writer did not answer in time: nothing was taken. Try again.")
                   : tr("Writer did not answer in time: the readings may still appear.");
    default:
        return tr("Writer could not work on the selection. Is a document open in Writer?");
    }
}
