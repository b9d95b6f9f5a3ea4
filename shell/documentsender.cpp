#include "shell/documentsender.h"

#include "bridge/bridgequeue.h"
#include "shell/options.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Long texts (a selection of meanings) are named by their start.
QString shortened(const QString& text) {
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
    const bool character = leave == Leave::CaretAfter;
    // An empty font name leaves the document's font as it is.
    bridge_.insert(text, character ? options_.cjkvFont1() : QString(),
                   leave == Leave::Selected ? InsertMode::Selected : InsertMode::CaretAfter, this,
                   [this, text, then = std::move(then)](const SendResult& result) {
                       // An empty text leaves the clipboard and the line as they are.
                       if (text.trimmed().isEmpty()) {
                           emit sent(text, result);
                           if (then)
                               then(result);
                           return;
                       }
                       // Not lost: the user can paste it by hand.
                       if (!result.ok())
                           QGuiApplication::clipboard()->setText(text);
                       lastText_ = text;
                       lastResult_ = result;
                       retranslate();
                       emit sent(text, result);
                       if (then)
                           then(result);
                   });
}

void DocumentSender::copySelection(QObject* context, std::function<void()> done) {
    bridge_.copySelection(context, [done = std::move(done)](const SendResult&) {
        if (done)
            done();
    });
}

void DocumentSender::newParagraph() {
    send(paragraphBreak(), Leave::AsTyped);
}

void DocumentSender::retranslate() {
    const QString problem = problemText(lastText_, lastResult_);
    if (problem != problem_) {
        problem_ = problem;
        emit problemChanged(problem_);
    }
}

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
