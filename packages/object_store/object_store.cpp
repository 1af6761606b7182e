// Package object_store.
