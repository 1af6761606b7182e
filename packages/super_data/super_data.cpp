// Package super_data.
