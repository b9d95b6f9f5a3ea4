// Tells the window registry how to make each of the program's windows.
#pragma once

class QWidget;
class Session;
namespace store {
class DictionaryDb;
struct DictionaryLocation;
} // namespace store

void registerWindows(Session& session);

// Once the window has been painted for the first time, checks the dictionary
// (when its file changed since the last clean check) and tells the user once
// if it is damaged.
void checkDictionaryAfterFirstPaint(QWidget* window, Session& session,
                                    store::DictionaryDb& dictionary,
                                    const store::DictionaryLocation& location);
