#pragma once
// The shell's page tests catch routes with the support library's catcher.
#include "support/route_catcher.h"
