// Tells the window registry how to make each of the program's windows.
#pragma once

class Board;
class QWidget;
class Session;
namespace store {
class DictionaryDb;
struct DictionaryLocation;
} // namespace store

void registerWindows(Session& session);

// The board's menu entries for the work on Writer's selection: convert it,
// readings above it, remove the readings.
void addDocumentCommands(Board& board, Session& session);

// Once the window has been painted for the first time, checks the dictionary
// (when its file changed since the last clean check) and tells the user once
// if it is damaged.
void checkDictionaryAfterFirstPaint(QWidget* window, Session& session,
                                    store::DictionaryDb& dictionary,
                                    const store::DictionaryLocation& location);
