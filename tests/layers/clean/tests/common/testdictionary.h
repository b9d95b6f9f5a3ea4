// Test support at the level of the shell.
#pragma once

#include "shell/session.hpp"
