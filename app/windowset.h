// Tells the window registry how to make each of the program's windows.
#pragma once

class Session;

void registerWindows(Session& session);
