#include "common/bounded_task.h"

#include "moc_bounded_task.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
