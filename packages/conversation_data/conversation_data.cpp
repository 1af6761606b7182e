// Package conversation_data.
