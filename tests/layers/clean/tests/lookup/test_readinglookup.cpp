// A look-up test: look-up's own uses, the test support and its own folder.
#include "lookup/readinglookup.h"
#include "tests/common/testdictionary.h"
#include "../common/countingstore.h"
#include "tests/support/officefixture.h"
#include "tests/lookup/readings.h"
#include "readings.h"
#include <QtTest>

#include "test_readinglookup.moc"
