// The plural rule moved to its own stage, plural/; this name stays for the
// tool's code that still includes it.
#pragma once

#include "plural/evaluate.h"
#include "plural/rule.h"
