// A helper of all benchmarks.
#pragma once

#include <QString>
