// Placeholder translation unit until the host services land.
