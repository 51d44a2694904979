#include "FakeTickClock.h"
