/* Expects the same text that the in copy starts with. */
old body
