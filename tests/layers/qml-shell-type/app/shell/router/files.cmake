# A part of the broken tree's shell.
