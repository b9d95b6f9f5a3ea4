// The shell uses the bridge beside the store.
#pragma once

#include "bridge/bridgequeue.h"
#include "lookup/readinglookup.h"
