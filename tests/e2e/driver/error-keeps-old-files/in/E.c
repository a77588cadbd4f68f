/* Holds plain text, not C, matching the copy under out. */
old body
