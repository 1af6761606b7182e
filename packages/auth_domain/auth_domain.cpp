// Package auth_domain.
