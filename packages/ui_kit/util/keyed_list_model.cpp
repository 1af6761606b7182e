#include "ui_kit/util/keyed_list_model.h"

#include "moc_keyed_list_model.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
