// A benchmark following look-up, with the benchmarks' helper and the test
// support.
#include "bench/benchdictionary.h"
#include "../benchdictionary.h"
#include "lookup/readinglookup.h"
#include "tests/support/officefixture.h"
#include <benchmark/benchmark.h>
