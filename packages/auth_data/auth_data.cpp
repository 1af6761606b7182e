// Package auth_data.
