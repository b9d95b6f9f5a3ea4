#include "shell/documentsender.h"

#include "bridge/bridgequeue.h"
#include "shell/options.h"

DocumentSender::DocumentSender(BridgeQueue& bridge, const Options& options, QObject* parent)
    : QObject(parent), bridge_(bridge), options_(options) {}

void DocumentSender::send(const QString& text, Leave leave) {
    const bool character = leave == Leave::CaretAfter;
    // An empty font name leaves the document's font as it is.
    bridge_.insert(text, character ? options_.cjkvFont1() : QString(),
                   character ? InsertMode::CaretAfter : InsertMode::Selected, this,
                   [this, text](const SendResult& result) { emit sent(text, result); });
}
