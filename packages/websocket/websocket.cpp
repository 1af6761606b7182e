// Package websocket.
