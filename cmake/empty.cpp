// Keeps the program library non-empty while folders are still being filled.
