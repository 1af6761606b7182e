// Package squad_data.
