#pragma once
// The object store: stores of FlatBuffers records in LMDB, with boxes, ids, relations, queries
// and watches. Include this one header.
#include "object_store/binding.h"
#include "object_store/box.h"
#include "object_store/entity_def.h"
#include "object_store/model.h"
#include "object_store/query.h"
#include "object_store/record.h"
#include "object_store/relations.h"
#include "object_store/schema.h"
#include "object_store/store.h"
