// A helper of the look-up tests.
#pragma once
