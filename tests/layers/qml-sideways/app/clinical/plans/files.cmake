# A feature of the broken tree.
