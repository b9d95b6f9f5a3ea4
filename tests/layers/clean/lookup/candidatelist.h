// Beside readinglookup.h.
#pragma once
