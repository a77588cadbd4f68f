/* Holds one plain line that the out copy repeats unchanged. */
old header
