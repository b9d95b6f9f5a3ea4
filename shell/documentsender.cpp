#include "shell/documentsender.h"

#include "bridge/wordbridge.h"
#include "shell/options.h"

DocumentSender::DocumentSender(WordBridge& bridge, const Options& options, QObject* parent)
    : QObject(parent), bridge_(bridge), options_(options) {}

void DocumentSender::send(const QString& text, Leave leave) {
    // Best effort: a step the word processor refuses is skipped.
    if (leave == Leave::CaretAfter && !options_.cjkvFont1().isEmpty())
        bridge_.setFont(options_.cjkvFont1());
    bridge_.insertText(text);
    if (leave == Leave::CaretAfter)
        bridge_.moveRight();
}
