// Keeps a module library non-empty before it has sources.
