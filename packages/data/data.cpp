// Package data.
