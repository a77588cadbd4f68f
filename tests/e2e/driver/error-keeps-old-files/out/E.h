/* Expects the header text to equal the one under in. */
old header
