// Lies beside the feature folders.
