// Package auth_di.
