// The shared library App: every package is linked into it whole.
