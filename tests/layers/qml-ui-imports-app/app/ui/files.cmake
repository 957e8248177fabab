# A level of the broken tree.
