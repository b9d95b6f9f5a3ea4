// A test folder named after no source folder follows the one in the table.
#include "windows/editorwindow.h"
#include "shell/session.hpp"
