// Test support at the level of the bridge.
#pragma once

#include "bridge/officebridge.h"
